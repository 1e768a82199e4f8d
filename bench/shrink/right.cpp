// The benchmark's check of its candidates' shared answer: right everywhere.
#include "answer.h"

int main() {
  Task task;
  if (!read_task(task)) return 3;
  return write_answer(answer(task, false));
}
