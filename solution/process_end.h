// The two ways the solver's process ends, kept in one small module of their
// own so that a harness that runs the solver many times in one process can
// link its own ends in place of this one (see fuzz/).
//
//   EndProcess(status)  the normal end: exit(status), which flushes and
//                       closes what the C library holds.
//   EndAbnormally()     the end after an assertion report: abort(), so
//                       SIGABRT (on Windows the run-time's status 3).
#pragma once

namespace solution {

[[noreturn]] void EndProcess(int status);
[[noreturn]] void EndAbnormally();

}  // namespace solution
