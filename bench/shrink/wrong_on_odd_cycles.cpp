// A candidate for the shrinking benchmark: wrong where an odd cycle meets a
// mark, since it takes every component for two-coloured.
#include "answer.h"

int main() {
  Task task;
  if (!read_task(task)) return 3;
  return write_answer(answer(task, true));
}
