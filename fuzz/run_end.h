// Getting control back when a program run in-process ends its process.
//
// The harness calls run() with the program's whole run; where the program
// would end its process (its exit after the answer, the abort after an
// assertion report, the run-time error stop), the fuzz build's link-time
// replacement of that end calls finish(), which jumps back out of run() with
// how the process would have ended. Nothing of the program's stack is
// unwound: the program's own reset hooks put its state back before the next
// run.
//
// The jump is the compiler's own (__builtin_longjmp), which saves no signal
// mask and, unlike longjmp, does not make AddressSanitizer scan the stack
// once more: the program's call of its never-returning end has done that
// already, and finish() is inlined into that end.
#pragma once

namespace run_end {

struct Ending {
  bool abnormal;  // an abort, not an exit
  int status;     // the exit status of an exit
};

// Runs `program`, which must not return, until it calls finish().
Ending run(void (*program)());

namespace detail {
extern void* jump_back[5];
extern bool running;
extern Ending last;
[[noreturn]] void not_running();
}  // namespace detail

// Ends the current run; outside run() it aborts the fuzzer, as the end it
// stands for would have ended the process.
[[noreturn, gnu::always_inline]] inline void finish(Ending ending) {
  if (!detail::running) detail::not_running();
  detail::last = ending;
  __builtin_longjmp(detail::jump_back, 1);
}

}  // namespace run_end
