/*
 * Builds edgeless tasks and counts a task's edges, stored or streamed.
 */
#include "task.h"

#include "pair_stream.h"

namespace gen {

Task EmptyTask(int n) {
  Task task;
  task.n = n;
  // The extra entry keeps marks[n] in range: n = 10 gives 11.
  task.marks.assign(static_cast<std::size_t>(n) + 1, 0);
  return task;
}

std::size_t Task::EdgeCount() const {
  return stream ? static_cast<std::size_t>(stream->count()) : edges.size();
}

}  // namespace gen
