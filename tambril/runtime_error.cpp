#include "runtime_error.h"

std::uint16_t ERRORCODE = 0;
std::uintptr_t ERRORADDR = 0;
int ERRORBASE = 0;
int EXITCODE = 0;

TEXT STDOUT;
TEXT STDERR;

namespace {

// The shadow stack of call levels: level k (from 1, the main program) holds
// the location its routine returns to. Deeper levels than the table holds
// are counted but not listed.
constexpr int kMaxCallLevels = 64;
std::uintptr_t return_locations[kMaxCallLevels];
int call_depth = 0;

void open_standard_channels() {
  OPEN_STANDARD_OUTPUT(STDOUT, host::standard_output());
  OPEN_STANDARD_OUTPUT(STDERR, host::standard_error());
}

struct StandardChannelsAtStart {
  StandardChannelsAtStart() { open_standard_channels(); }
} const standard_channels_at_start;

void write_location_line(std::uintptr_t location) {
  char hex[9];
  HEXSTR(location, hex);
  WRITE_TEXT_STRING(STDOUT, "  $");
  WRITE_TEXT_STRING(STDOUT, hex);
  WRITELN_END(STDOUT);
}

// One line per call level, from the failing routine's down to the main program.
void DUMP_STACK() {
  const int top = ERRORBASE < kMaxCallLevels ? ERRORBASE : kMaxCallLevels;
  for (int level = top; level >= 1; --level) write_location_line(return_locations[level - 1]);
}

void write_report() {
  char hex[9];
  HEXSTR(ERRORADDR, hex);
  WRITE_TEXT_STRING(STDOUT, "Runtime error ");
  WRITE_TEXT_UINT(0, STDOUT, ERRORCODE);
  WRITE_TEXT_STRING(STDOUT, " at $");
  WRITE_TEXT_STRING(STDOUT, hex);
  WRITELN_END(STDOUT);
  write_location_line(ERRORADDR);
  DUMP_STACK();
  WRITELN_END(STDOUT);
}

void INTERNALEXIT() {
  // A stop raised before this module's initialiser ran still finds its channel.
  if (STDOUT.MODE != FileMode::OUTPUT) open_standard_channels();
  if (ERRORADDR != 0) write_report();
  // A report that cannot be written is lost; nothing else changes.
  FLUSH_OUTPUT(STDOUT);
  FLUSH_OUTPUT(STDERR);
}

[[noreturn]] void HALT(int status) {
  EXITCODE = status;
  DO_EXIT();
}

}  // namespace

#ifdef FUZZ_IN_PROCESS
// The state of a fresh process, for a harness that runs the program over and
// over in one process: a stop leaves the error state set and the call levels
// of the routines it left never dropped.
[[gnu::nothrow]] void RESET_RUNTIME_STATE() {
  INOUTRES = 0;
  ERRORCODE = 0;
  ERRORADDR = 0;
  ERRORBASE = 0;
  EXITCODE = 0;
  call_depth = 0;
  open_standard_channels();
}
#endif

CallLevel::CallLevel(const void* return_location) noexcept {
  if (call_depth < kMaxCallLevels) return_locations[call_depth] = reinterpret_cast<std::uintptr_t>(return_location);
  ++call_depth;
}

CallLevel::~CallLevel() { --call_depth; }

[[gnu::nothrow]] void HEXSTR(std::uintptr_t x, char out[9]) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 7; i >= 0; --i) {
    out[i] = kDigits[x & 0xF];
    x >>= 4;
  }
  out[8] = '\0';
}

[[gnu::nothrow]] void IOCHECK_STOP() {
  const std::uint16_t number = INOUTRES;
  INOUTRES = 0;
  HANDLEERRORADDRFRAME(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)), call_depth);
}

[[gnu::nothrow]] void RANGEERROR_STOP() {
  HANDLEERRORADDRFRAME(201, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)), call_depth);
}

[[gnu::nothrow]] void HANDLEERRORADDRFRAME(std::uint16_t number, std::uintptr_t location, int level) {
  ERRORCODE = number;
  ERRORADDR = location;
  ERRORBASE = level;
  HALT(ERRORCODE & 0xFF);
}

[[gnu::nothrow]] void DO_EXIT() {
  INTERNALEXIT();
  host::exit_process(EXITCODE);
}
