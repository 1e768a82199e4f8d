// Checks after statements and the two ends of the process.
//
// IOCHECK follows every file operation; RANGEERROR is called by every range
// test that fails. Either ends the process with the numbered report on
// standard output and the number modulo 256 as exit status; nothing ever goes
// to standard error. DO_EXIT is the normal end: nothing written, status
// EXITCODE (0). Neither end returns, runs exit handlers or flushes anything
// but the two standard channels: a TEXT left open keeps its output unwritten.
//
// The report, each line ended by CR LF:
//   Runtime error <number> at $<location>
//     $<location>
//     $<return location of the failing routine's level>   one per call level,
//     ...                                                  innermost first,
//     $<return location of the main program>               down to main
//   <empty line>
// Locations are real code addresses, written by HEXSTR.
//
// Call levels: the main program and every routine that can make a failing
// check record their return location with CallLevel as their first
// statement, so the report can list one line per level. STDOUT and STDERR are
// opened by a static initialiser of this module before main() runs; the main
// program calls nothing to set them up.
#pragma once

#include <cstdint>

#include "io_result.h"
#include "text_file.h"

// The slow paths, called only when a check fails. Kept out of line so that
// their return address is the location just after the failed check. The
// inline fronts IOCHECK and RANGEERROR are always inlined (in unoptimised
// builds too), so that this location belongs to the check's own call site;
// each marks its site with its source line, because the compiler would
// otherwise merge the identical never-returning calls of one routine into a
// single call, and every check of that routine would report one location.
[[noreturn, gnu::cold, gnu::noinline, gnu::nothrow]] void IOCHECK_STOP();
[[noreturn, gnu::cold, gnu::noinline, gnu::nothrow]] void RANGEERROR_STOP();

[[gnu::always_inline, gnu::nothrow]] inline void IOCHECK(int site = __builtin_LINE()) {
  if (__builtin_expect(INOUTRES != 0, 0)) {
    asm volatile("" : : "g"(site));
    IOCHECK_STOP();
  }
}
// Run-time error 201; the location is the one just after this call.
[[noreturn, gnu::always_inline, gnu::nothrow]] inline void RANGEERROR(int site = __builtin_LINE()) {
  asm volatile("" : : "g"(site));
  RANGEERROR_STOP();
}
[[noreturn, gnu::nothrow]] void DO_EXIT();

[[noreturn, gnu::nothrow]] void HANDLEERRORADDRFRAME(std::uint16_t number, std::uintptr_t location, int level);

// One routine's call level: construct it first thing in the routine with
// __builtin_return_address(0); it is dropped when the routine returns. The
// levels live in a small fixed table; levels deeper than it holds are counted
// but left out of the report.
//
// Every function of these layers is declared nothrow, so a routine that holds
// a CallLevel and calls only such functions needs no unwinding code, and the
// program does without the C++ run-time library.
class CallLevel {
 public:
  explicit CallLevel(const void* return_location) noexcept;
  ~CallLevel();
  CallLevel(const CallLevel&) = delete;
  CallLevel& operator=(const CallLevel&) = delete;
};

// Exactly 8 upper-case hexadecimal digits of the low 32 bits of `x`, then NUL.
[[gnu::nothrow]] void HEXSTR(std::uintptr_t x, char out[9]);

extern TEXT STDOUT;  // the report goes here and nowhere else
extern TEXT STDERR;  // open on standard error; nothing writes to it

extern std::uint16_t ERRORCODE;
extern std::uintptr_t ERRORADDR;  // 0 while the run has no error
extern int ERRORBASE;             // call level of the routine whose check failed
extern int EXITCODE;

#ifdef FUZZ_IN_PROCESS
// Only in a build that runs the program in-process (see runtime_error.cpp).
[[gnu::nothrow]] void RESET_RUNTIME_STATE();
#endif
