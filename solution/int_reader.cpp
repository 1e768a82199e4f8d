#include "int_reader.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace solution {
namespace {

// Bytes that a scan may look at beyond the unread ones: a number's digits are
// examined eight at a time.
constexpr int kLookAhead = 8;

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

// The value of the digits at `pos`, when they are at most 7 and end before
// `len`; they are then consumed. Otherwise false, and nothing consumed.
//
// Eight bytes are taken as one little-endian word. Less '0' in every byte,
// digits are 0..9; a byte is not a digit when its difference, or the
// difference plus 0x76, has the top bit set. Borrows and carries run only
// upwards from a non-digit, so the lowest flagged byte is the first
// non-digit. The digits before it are then combined pairwise.
bool ScanShortNumber(std::uint64_t* magnitude) {
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  } else {
    std::uint64_t word;
    std::memcpy(&word, buffer + pos, sizeof word);
    const std::uint64_t values = word - 0x3030303030303030u;
    const std::uint64_t non_digits = (values | (values + 0x7676767676767676u)) & 0x8080808080808080u;
    if (non_digits == 0) return false;  // eight digits or more
    const int digits = std::countr_zero(non_digits) / 8;
    if (digits == 0 || pos + digits >= len) return false;  // may go on past the buffer
    std::uint64_t v = values << (8 * (8 - digits));  // leading zero digits fill the rest
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
    v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFu;
    *magnitude = v;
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

int ReadIntPair(int* x, int* y) {
  const int got = ReadInt(x);
  if (got != 1) return got;
  return ReadInt(y) == 1 ? 2 : 1;
}

}  // namespace solution
