/*
 * Holds the state through which finish() gets back into run().
 */
#include "run_end.h"

#include <cstdio>
#include <cstdlib>

namespace run_end {

namespace detail {
void* jump_back[5];
bool running = false;
Ending last{};

void not_running() {
  std::fputs("run_end: a process end outside an in-process run\n", stderr);
  std::abort();
}
}  // namespace detail

Ending run(void (*program)()) {
  if (detail::running) {
    std::fputs("run_end: a run inside a run\n", stderr);
    std::abort();
  }
  detail::running = true;
  // Returns 0 at first, which starts the program. The jump from finish() makes it return again
  // with 1, skipping this block.
  if (__builtin_setjmp(detail::jump_back) == 0) {
    program();
    std::fputs("run_end: the program returned instead of ending its process\n", stderr);
    std::abort();
  }
  detail::running = false;
  return detail::last;
}

}  // namespace run_end
