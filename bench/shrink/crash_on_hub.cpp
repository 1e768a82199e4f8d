// A candidate for the shrinking benchmark: right, but it aborts when a
// marked vertex has 150 neighbours or more, so what shows the fault is a
// star of 151 vertices, which only one-at-a-time removals reach.
#include <cstdlib>

#include "answer.h"

int main() {
  Task task;
  if (!read_task(task)) return 3;
  for (int v = 1; v <= task.n; ++v)
    if (task.mark[v] && task.neighbours[v].size() >= 150) std::abort();
  return write_answer(answer(task, false));
}
