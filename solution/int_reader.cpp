#include "int_reader.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace solution {
namespace {

// Bytes that a scan may look at beyond the unread ones: a number's digits are
// examined eight at a time, and ReadPlainPairs classifies 64 bytes at a time.
constexpr int kLookAhead = 64;

// Unread bytes are buffer[pos, len), and buffer[len] is always 0: a byte that
// is neither white space nor a digit, so the scanning loops stop there without
// a bounds test and look at `pos < len` only when they stop.
unsigned char buffer[kReaderBlock + kLookAhead];
int source = -1;
int pos = 0;
int len = 0;
bool drained = true;  // the file has nothing more to give

constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;  // magnitudes saturate here

// Makes at least `want` (1 or 2) unread bytes available unless the input ends
// first, keeping what is unread (a sign needs one byte of look-ahead); returns
// how many are available.
int Fill(int want) {
  const int available = len - pos;
  if (available >= want || drained) return available;
  std::memmove(buffer, buffer + pos, static_cast<std::size_t>(available));
  pos = 0;
  len = available;
  while (len < want && !drained) {
    const ssize_t got = read(source, buffer + len, static_cast<std::size_t>(kReaderBlock - len));
    if (got > 0) {
      len += static_cast<int>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      drained = true;
    }
  }
  buffer[len] = 0;
  return len - pos;
}

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(unsigned char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Eight bytes from `at` taken as one little-endian word, less '0' in every
// byte: digits are then 0..9, and a byte is not a digit when its difference,
// or the difference plus 0x76, has the top bit set. Borrows and carries run
// only upwards from a non-digit, so the lowest flagged byte is the first
// non-digit.
std::uint64_t DigitValues(int at) {
  std::uint64_t word;
  std::memcpy(&word, buffer + at, sizeof word);
  return word - 0x3030303030303030u;
}

// How many digits begin at `at`: 0 to 7, or 8 for eight or more.
int ShortDigits(int at) {
  const std::uint64_t values = DigitValues(at);
  const std::uint64_t non_digits = (values | (values + 0x7676767676767676u)) & 0x8080808080808080u;
  return std::countr_zero(non_digits) / 8;  // 64 / 8 when there is none
}

bool IsShort(int digits) { return static_cast<unsigned>(digits - 1) < 7; }

// The value of the `digits` (1 to 7) digits at `at`: they are moved to the top
// of the word, leading zero digits fill the rest, and pairs are combined.
std::uint64_t ShortValue(int at, int digits) {
  std::uint64_t v = DigitValues(at) << (8 * (8 - digits));
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
  v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFu;
  return v;
}

// The value of the digits at `pos`, when they are at most 7 and end before
// `len`; they are then consumed. Otherwise false, and nothing consumed.
bool ScanShortNumber(std::uint64_t* magnitude) {
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  } else {
    const int digits = ShortDigits(pos);
    if (!IsShort(digits) || pos + digits >= len) return false;  // may go on past the buffer
    *magnitude = ShortValue(pos, digits);
    pos += digits;
    return true;
  }
}

// The value of the digits at `pos`, byte by byte across refills.
std::uint64_t ScanLongNumber() {
  std::uint64_t magnitude = 0;
  for (;;) {
    while (IsDigit(buffer[pos])) {
      magnitude = magnitude * 10 + static_cast<unsigned>(buffer[pos] - '0');
      if (magnitude > kLimit) magnitude = kLimit;
      ++pos;
    }
    if (pos < len || Fill(1) == 0) return magnitude;
  }
}

}  // namespace

void ReaderAttach(int fd) {
  source = fd;
  pos = 0;
  len = 0;
  buffer[0] = 0;
  drained = fd < 0;
}

int ReadInt(int* target) {
  for (;;) {
    while (IsSpace(buffer[pos])) ++pos;
    if (pos < len) break;
    if (Fill(1) == 0) return EOF;
  }

  // Look at the sign and the first digit before consuming anything.
  bool negative = false;
  int first = pos;
  if (buffer[first] == '-' || buffer[first] == '+') {
    if (Fill(2) < 2) return 0;
    first = pos;
    negative = buffer[first] == '-';
    ++first;
  }
  if (!IsDigit(buffer[first])) return 0;
  pos = first;

  std::uint64_t magnitude;
  if (!ScanShortNumber(&magnitude)) magnitude = ScanLongNumber();
  if (negative) {
    *target = magnitude >= kLimit ? INT_MIN : -static_cast<int>(magnitude);
  } else {
    *target = magnitude >= kLimit ? INT_MAX : static_cast<int>(magnitude);
  }
  return 1;
}

namespace {

// The value of the `digits` (1 to 7) digits at `at`, by ShortValue; two of at
// most 4 digits each are combined in one pass, each moved to the top of its
// half of a word.
void TwoValues(int x_at, int x_digits, int y_at, int y_digits, int* x, int* y) {
  if (std::max(x_digits, y_digits) > 4) {
    *x = static_cast<int>(ShortValue(x_at, x_digits));
    *y = static_cast<int>(ShortValue(y_at, y_digits));
    return;
  }
  const std::uint32_t x_part = static_cast<std::uint32_t>(DigitValues(x_at)) << (8 * (4 - x_digits));
  const std::uint32_t y_part = static_cast<std::uint32_t>(DigitValues(y_at)) << (8 * (4 - y_digits));
  std::uint64_t v = x_part | std::uint64_t{y_part} << 32;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
  *x = static_cast<int>(v & 0xFFFF);
  *y = static_cast<int>(v >> 32);
}

constexpr int kWindow = 64;

// Bit i of `digits` and of `blanks` tells whether the byte at `at` + i is a
// digit or white space, for the 64 bytes from `at` on.
void ClassifyWindow(int at, std::uint64_t* digits, std::uint64_t* blanks) {
#if defined(__SSE2__)
  // Signed byte compares: shifted down by 128 + the first code of a range,
  // the range's bytes are the smallest values of all.
  const __m128i digit_low = _mm_set1_epi8(static_cast<char>('0' + 128));
  const __m128i digit_end = _mm_set1_epi8(static_cast<char>(-128 + 10));
  const __m128i control_low = _mm_set1_epi8(static_cast<char>('\t' + 128));
  const __m128i control_end = _mm_set1_epi8(static_cast<char>(-128 + 5));
  const __m128i space = _mm_set1_epi8(' ');
  std::uint64_t d = 0;
  std::uint64_t b = 0;
  for (int part = 0; part < kWindow / 16; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + at + 16 * part));
    const __m128i is_digit = _mm_cmplt_epi8(_mm_sub_epi8(bytes, digit_low), digit_end);
    const __m128i is_blank = _mm_or_si128(_mm_cmplt_epi8(_mm_sub_epi8(bytes, control_low), control_end),
                                          _mm_cmpeq_epi8(bytes, space));
    d |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(is_digit))) << (16 * part);
    b |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(is_blank))) << (16 * part);
  }
  *digits = d;
  *blanks = b;
#else
  std::uint64_t d = 0;
  std::uint64_t b = 0;
  for (int i = 0; i < kWindow; ++i) {
    d |= std::uint64_t{IsDigit(buffer[at + i])} << i;
    b |= std::uint64_t{IsSpace(buffer[at + i])} << i;
  }
  *digits = d;
  *blanks = b;
#endif
}

}  // namespace

int ReadPlainPairs(int want, int* x, int* y) {
  if constexpr (std::endian::native != std::endian::little) {
    return 0;
  } else {
    int taken = 0;
    // The byte at `len` ends the plain bytes of a window that reaches it,
    // and the look-ahead keeps the window inside the buffer.
    static_assert(kLookAhead >= kWindow);
    while (taken < want && pos < len) {
      std::uint64_t digits;
      std::uint64_t blanks;
      ClassifyWindow(pos, &digits, &blanks);
      // Only the bytes before the first one that is neither a digit nor
      // white space count, and a number must end inside them.
      // Nor may a run of eight digits: ShortValue takes at most seven.
      std::uint64_t long_run = digits & (digits >> 1);
      long_run &= long_run >> 2;
      long_run &= long_run >> 4;
      const std::uint64_t other = ~(digits | blanks) | long_run;
      const std::uint64_t plain = other == 0 ? ~std::uint64_t{0} : (other & -other) - 1;
      digits &= plain;
      // A number starts at a digit after a non-digit, and ends at the first
      // non-digit after it: here always white space, as `plain` holds only
      // digits and white space. (A digit at `pos` itself starts a number, as
      // for ReadInt; after a number read it is never one.)
      std::uint64_t starts = digits & ~(digits << 1);
      std::uint64_t ends = ~digits & (digits << 1) & plain;
      int end_of_last = 0;  // of the last pair taken from this window
      // Two ends left: two whole numbers.
      while (taken < want && (ends & (ends - 1)) != 0) {
        const int x_at = std::countr_zero(starts);
        starts &= starts - 1;
        const int x_end = std::countr_zero(ends);
        ends &= ends - 1;
        const int y_at = std::countr_zero(starts);
        starts &= starts - 1;
        const int y_end = std::countr_zero(ends);
        ends &= ends - 1;
        TwoValues(pos + x_at, x_end - x_at, pos + y_at, y_end - y_at, x + taken, y + taken);
        ++taken;
        end_of_last = y_end;
      }
      // Consumed up to the end of the last y, as ReadInt would leave it.
      if (end_of_last == 0) break;
      pos += end_of_last;
    }
    return taken;
  }
}

namespace {

}  // namespace

int ReadIntPair(int* x, int* y) {
  const int got = ReadInt(x);
  if (got != 1) return got;
  return ReadInt(y) == 1 ? 2 : 1;
}

}  // namespace solution
