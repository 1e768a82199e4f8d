#include "int_reader.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace solution {
namespace {

// Unread bytes are buffer[pos, len), and buffer[len] is always 0: a byte that
// is neither white space nor a digit, so the scanning loops stop there without
// a bounds test and look at `pos < len` only when they stop.
unsigned char buffer[kReaderBlock + 1];
int source = -1;
int pos = 0;
int len = 0;
bool drained = true;  // the file has nothing more to give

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

  // Saturates at 2^31, so the magnitude of INT_MIN is still exact.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
  std::uint64_t magnitude = 0;
  for (;;) {
    while (IsDigit(buffer[pos])) {
      magnitude = magnitude * 10 + static_cast<unsigned>(buffer[pos] - '0');
      if (magnitude > kLimit) magnitude = kLimit;
      ++pos;
    }
    if (pos < len || Fill(1) == 0) break;
  }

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
