// The process frame of TAMBRIL: the main program's call level, the program,
// and the normal end.
#include "runtime_error.h"
#include "tambril.h"

namespace {

// The main program runs one call below main, so the return location of its
// level lies in this program's own start-up code and stays the same from run
// to run (main's own return leads into the C library, which the system loads
// at a different address on every start).
[[noreturn, gnu::noinline, gnu::nothrow]] void main_program() {
  CallLevel level(__builtin_return_address(0));
  TAMBRIL();
  DO_EXIT();
}

}  // namespace

int main() { main_program(); }
