#include "task.h"

namespace gen {

Task EmptyTask(int n) {
  Task task;
  task.n = n;
  task.marks.assign(static_cast<std::size_t>(n) + 1, 0);
  return task;
}

}  // namespace gen
