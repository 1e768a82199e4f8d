// The solver's process ends for the in-process harness: instead of exit and
// abort, back to run_end::run with how the process would have ended.
#include "process_end.h"
#include "run_end.h"

namespace solution {

void EndProcess(int status) { run_end::finish({false, status}); }

void EndAbnormally() { run_end::finish({true, 0}); }

}  // namespace solution
