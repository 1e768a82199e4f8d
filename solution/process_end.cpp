/*
 * Ends the process: exit runs atexit handlers and static destructors, abort neither.
 */
#include "process_end.h"

#include <cstdlib>

namespace solution {

void EndProcess(int status) { std::exit(status); }

void EndAbnormally() { std::abort(); }

}  // namespace solution
