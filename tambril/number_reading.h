// Number tokens to values: the accepted spellings of a number.
//
// Sees only characters, never a file, so it can be fed from memory. A token is
// at most 255 characters, without separators.
#pragma once

#include <cstdint>

constexpr int kMaxTokenLength = 255;

// Where the digits begin and in which base, after an optional sign and prefix.
struct NumberStart {
  bool negative;
  int base;        // 2, 8, 10 or 16
  int digits_at;   // index of the first digit character
};
NumberStart INITVAL(const char* token, int length);

// True and the value on success; false for any refused token (the caller
// records 106).
bool VAL_UINT(const char* token, int length, std::uint32_t* value);
bool VAL_SINT(const char* token, int length, std::int32_t* value);
