// Number tokens to values: the accepted spellings of a number.
//
// Sees only characters, never a file, so it can be fed from memory. A token is
// at most 255 characters, without separators. Accepted: an optional sign ("+",
// or "-" for the signed reader only), then an optional base prefix ("$" or
// "0x"/"0X" hexadecimal, "%" binary, "&" octal), then at least one digit of
// that base; hexadecimal digits in either case. Anything else, or a value
// beyond the reader's range, is refused; the caller then records 106.
#pragma once

#include <cstdint>

constexpr int kMaxTokenLength = 255;

// Where the digits begin and in which base, after an optional sign and prefix.
// Leading zeros are skipped as long as another character follows them.
struct NumberStart {
  bool negative;
  int base;        // 2, 8, 10 or 16
  int digits_at;   // index of the first digit character
};
[[gnu::nothrow]] NumberStart INITVAL(const char* token, int length);

// True and the value on success; false for any refused token.
// Unsigned: 0 to 4294967295 in every base; any "-" is refused, "-0" too.
// Signed: -2147483648 to 2147483647 in base 10; in the other bases any
// magnitude up to 4294967295, taken as 32-bit two's complement (so $FFFFFFFF
// is -1), then negated after a "-".
[[gnu::nothrow]] bool VAL_UINT(const char* token, int length, std::uint32_t* value);
[[gnu::nothrow]] bool VAL_SINT(const char* token, int length, std::int32_t* value);
