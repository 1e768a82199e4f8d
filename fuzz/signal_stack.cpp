// The signal stack's whereabouts, answered from memory in the in-process
// targets.
//
// AddressSanitizer asks the kernel where the signal stack is (sigaltstack)
// at every call of a never-returning function, to unpoison the stack it runs
// on. The programs under test make two to five such calls a run, on their
// way to the end of their process, and on these machines each of those
// system calls costs about as much as reading a small task. The fuzzer's
// signal stack is set once, when it starts, so the answer does not change:
// this definition of sigaltstack (it takes the place of the sanitizer's weak
// one for the whole target) answers a plain question from the kernel's last
// answer, unless the question is asked on the signal stack itself, and sends
// everything else to the kernel.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace {

bool known = false;
stack_t last;  // the kernel's answer, asked off the signal stack

int ask_kernel(const stack_t* set, stack_t* old) { return static_cast<int>(syscall(SYS_sigaltstack, set, old)); }

bool on_signal_stack() {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const auto bottom = reinterpret_cast<std::uintptr_t>(last.ss_sp);
  return (last.ss_flags & SS_DISABLE) == 0 && here - bottom < last.ss_size;
}

}  // namespace

extern "C" int sigaltstack(const stack_t* set, stack_t* old) {
  if (set == nullptr && old != nullptr && known && !on_signal_stack()) {
    *old = last;
    return 0;
  }
  const int result = ask_kernel(set, old);
  known = ask_kernel(nullptr, &last) == 0 && (last.ss_flags & SS_ONSTACK) == 0;
  return result;
}
