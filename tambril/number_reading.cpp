#include "number_reading.h"

namespace {

constexpr unsigned kNotADigit = 0xFF;

// Digit value of every character code; kNotADigit for anything that is no
// digit in any base.
struct DigitValues {
  unsigned char of[256];
  constexpr DigitValues() : of() {
    for (int c = 0; c < 256; ++c) of[c] = kNotADigit;
    for (int c = '0'; c <= '9'; ++c) of[c] = static_cast<unsigned char>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) of[c] = static_cast<unsigned char>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) of[c] = static_cast<unsigned char>(c - 'a' + 10);
  }
};
constexpr DigitValues kDigits;

// The digits from `from` on, in `base`, as a magnitude of at most `limit`.
// The range is checked before each step, so nothing can wrap.
bool read_magnitude(const char* token, int from, int length, unsigned base, std::uint64_t limit,
                    std::uint32_t* magnitude) {
  if (from >= length) return false;  // a sign or prefix with nothing after it
  std::uint64_t value = 0;
  for (int i = from; i < length; ++i) {
    const unsigned digit = kDigits.of[static_cast<unsigned char>(token[i])];
    if (digit >= base) return false;
    value = value * base + digit;
    if (value > limit) return false;
  }
  *magnitude = static_cast<std::uint32_t>(value);
  return true;
}

constexpr std::uint64_t kUnsignedLimit = 4294967295u;

}  // namespace

[[gnu::nothrow]] NumberStart INITVAL(const char* token, int length) {
  NumberStart start{false, 10, 0};
  int i = 0;
  if (i < length && token[i] == '-') {
    start.negative = true;
    ++i;
  } else if (i < length && token[i] == '+') {
    ++i;
  }
  if (i < length) {
    switch (token[i]) {
      case '$':
        start.base = 16;
        ++i;
        break;
      case '%':
        start.base = 2;
        ++i;
        break;
      case '&':
        start.base = 8;
        ++i;
        break;
      case '0':
        if (i + 1 < length && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
          start.base = 16;
          i += 2;
        }
        break;
      default:
        break;
    }
  }
  while (i + 1 < length && token[i] == '0') ++i;
  start.digits_at = i;
  return start;
}

[[gnu::nothrow]] bool VAL_UINT(const char* token, int length, std::uint32_t* value) {
  const NumberStart start = INITVAL(token, length);
  if (start.negative) return false;
  return read_magnitude(token, start.digits_at, length, static_cast<unsigned>(start.base), kUnsignedLimit,
                        value);
}

[[gnu::nothrow]] bool VAL_SINT(const char* token, int length, std::int32_t* value) {
  const NumberStart start = INITVAL(token, length);
  std::uint64_t limit = kUnsignedLimit;
  if (start.base == 10) limit = start.negative ? 2147483648u : 2147483647u;
  std::uint32_t magnitude;
  if (!read_magnitude(token, start.digits_at, length, static_cast<unsigned>(start.base), limit, &magnitude)) {
    return false;
  }
  // Two's complement: unsigned negation is exact for every magnitude,
  // 2147483648 included.
  *value = static_cast<std::int32_t>(start.negative ? 0u - magnitude : magnitude);
  return true;
}
