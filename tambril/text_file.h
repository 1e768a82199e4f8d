// Text files: buffered reading of numbers and lines, buffered writing.
//
// No operation stops the program: a failure records its number in INOUTRES
// and returns, and an operation that begins while INOUTRES is non-zero does
// nothing (a number read then yields 0). Code 26 ends the data of an input
// file. The 256-character buffer and its refill rules are the contract.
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
  host::Handle HANDLE;
  int BUFPOS;  // input: next unread character; output: characters held
  int BUFEND;  // input: end of the valid characters
  char BUFFER[kTextBufferSize];
};

void ASSIGN(TEXT& f, const char* name);
void RESET(TEXT& f);
void REWRITE(TEXT& f);
void CLOSE(TEXT& f);

void READ_TEXT_UINT(TEXT& f, std::uint32_t& v);
void READ_TEXT_SINT(TEXT& f, std::int32_t& v);
void READ_END(TEXT& f);
void READLN_END(TEXT& f);

void WRITE_TEXT_UINT(std::int32_t width, TEXT& f, std::uint32_t v);
void WRITE_END(TEXT& f);

// Used by the run-time error report on the standard output channel.
void OPEN_STANDARD_OUTPUT(TEXT& f, host::Handle handle);
void WRITE_TEXT_STRING(TEXT& f, const char* text);
void WRITELN_END(TEXT& f);  // CR LF; a console channel is flushed at once
void FLUSH_OUTPUT(TEXT& f);

// Steps shared by the operations; exposed for unit tests.
void FILEREADFUNC(TEXT& f);
void FILEWRITEFUNC(TEXT& f);
