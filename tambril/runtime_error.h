// Checks after statements and the two ends of the process.
//
// IOCHECK follows every file operation; RANGEERROR is called by every range
// test that fails. Either ends the process with the numbered report on
// standard output and the number modulo 256 as exit status. DO_EXIT is the
// normal end. Routines that can make a failing check record their call level
// with CallLevel so the report can list the return location of each level.
#pragma once

#include <cstdint>

#include "io_result.h"

[[noreturn]] void IOCHECK_STOP();  // the slow path of IOCHECK
inline void IOCHECK() {
  if (__builtin_expect(INOUTRES != 0, 0)) IOCHECK_STOP();
}
[[noreturn]] void RANGEERROR();
[[noreturn]] void DO_EXIT();

[[noreturn]] void HANDLEERRORADDRFRAME(std::uint16_t number, std::uintptr_t location, int level);

// One routine's call level: construct it first thing in the routine with
// __builtin_return_address(0); it is dropped when the routine returns.
class CallLevel {
 public:
  explicit CallLevel(const void* return_location);
  ~CallLevel();
  CallLevel(const CallLevel&) = delete;
  CallLevel& operator=(const CallLevel&) = delete;
};

extern std::uint16_t ERRORCODE;
extern std::uintptr_t ERRORADDR;
extern int ERRORBASE;
extern int EXITCODE;
