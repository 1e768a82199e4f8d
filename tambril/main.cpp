// The process frame of TAMBRIL: the main program's call level (its return
// lies in the process start-up), the program, and the normal end.
#include "runtime_error.h"
#include "tambril.h"

int main() {
  CallLevel main_program(__builtin_return_address(0));
  TAMBRIL();
  DO_EXIT();
}
