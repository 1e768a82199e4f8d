// Text files: buffered reading of numbers and lines, buffered writing.
//
// No operation stops the program: a failure records its number in INOUTRES
// and returns, and an operation that begins while INOUTRES is non-zero does
// nothing (a number read then yields 0). The caller follows every operation
// with IOCHECK.
//
// Reading: characters of code 32 and below (code 0 included) separate numbers;
// code 26 ends the data (nothing consumes it, nothing after it is read); a
// token is at most 255 characters, the rest of a longer run forms the next
// token; a read at the end of the data yields 0 without an error; a malformed
// token or one out of the reader's range yields 0 and 106. A line ends at LF,
// CR, or CR LF, also when the pair straddles a refill.
//
// Writing: characters collect in the buffer and reach the host only when the
// buffer is full and more must go in, or at CLOSE; a short write leaves 101.
// A TEXT that is never closed keeps its buffered output unwritten.
//
// The 256-character buffer and its refill rules are the contract: a refill
// happens as soon as the buffer is exhausted during a read and at the start of
// a read operation that finds it exhausted; every refill at the end of the
// file asks the host again.
#pragma once

#include <cstdint>

#include "host_file.h"

constexpr int kTextBufferSize = 256;
constexpr int kMaxFileName = 255;
constexpr char kCtrlZ = 26;

enum class FileMode { CLOSED, INPUT, OUTPUT };

struct TEXT {
  char NAME[kMaxFileName + 1];
  FileMode MODE;
  host::Handle HANDLE;  // open host file while MODE is not CLOSED
  int BUFPOS;  // input: next unread character; output: characters held
  int BUFEND;  // input: end of the valid characters
  bool CONSOLE;  // a console channel: each ended line goes to the host at once
  char BUFFER[kTextBufferSize];
};

// A closed TEXT named `name` (longer names are cut to 255 characters); all
// earlier state is dropped without a host call.
[[gnu::nothrow]] void ASSIGN(TEXT& f, const char* name);
// Opens the existing file NAME for reading: 2 missing, 5 refused or held.
[[gnu::nothrow]] void RESET(TEXT& f);
// Creates or empties NAME for writing; a refused file keeps its content.
[[gnu::nothrow]] void REWRITE(TEXT& f);
// Hands pending output to the host (101 on a short write), then closes the
// host file in any case.
[[gnu::nothrow]] void CLOSE(TEXT& f);

[[gnu::nothrow]] void READ_TEXT_UINT(TEXT& f, std::uint32_t& v);
[[gnu::nothrow]] void READ_TEXT_SINT(TEXT& f, std::int32_t& v);
[[gnu::nothrow]] void READ_END(TEXT& f);    // nothing: the character after a number stays unread
[[gnu::nothrow]] void READLN_END(TEXT& f);  // skips the rest of the current line

// The edge lines of a task read many at a time, where that is plain: up to
// `max` lines from the buffered characters, each read exactly as
// READ_TEXT_UINT, READ_TEXT_UINT and READLN_END would read it, with the same
// characters consumed and no refill needed. A line qualifies when it holds,
// after separators, a decimal number of 1 to 4 digits, separators, and a
// second such number that the line end (LF, CR LF, or CR and another
// character) follows at once, with both numbers from 1 to `limit`, and no
// character of code 26 before its end. Their values go to `first` and
// `second`. Returns how many lines were read; stops in front of the first
// line that does not qualify, leaving it to the operations themselves. Never
// fails; INOUTRES must be 0.
[[gnu::nothrow]] int READ_PLAIN_PAIR_LINES(TEXT& f, int max, unsigned limit, std::uint16_t* first,
                                          std::uint16_t* second);

// Digits of `v`, right-aligned in `width` characters by leading blanks.
[[gnu::nothrow]] void WRITE_TEXT_UINT(std::int32_t width, TEXT& f, std::uint32_t v);
[[gnu::nothrow]] void WRITE_END(TEXT& f);  // nothing: no line end, nothing handed to the host

// Used by the run-time error report on the standard output channel.
[[gnu::nothrow]] void OPEN_STANDARD_OUTPUT(TEXT& f, host::Handle handle);
[[gnu::nothrow]] void WRITE_TEXT_STRING(TEXT& f, const char* text);
[[gnu::nothrow]] void WRITELN_END(TEXT& f);  // CR LF; a console channel is flushed at once
[[gnu::nothrow]] void FLUSH_OUTPUT(TEXT& f);  // hands the buffer to the host whatever INOUTRES holds

// Steps shared by the operations; exposed for unit tests.
[[gnu::nothrow]] void FILEREADFUNC(TEXT& f);
[[gnu::nothrow]] void FILEWRITEFUNC(TEXT& f);
