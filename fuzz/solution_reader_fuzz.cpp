// Fuzzes the solver's "%d" reader against the C library's sscanf.
//
// The input is read number by number until the reader reports the end of the
// input or delivers nothing. At each read, sscanf("%d") on the same place
// must agree wherever the number fits in 32 bits (value and length); a longer
// number must come back as INT_MAX or INT_MIN; a read that delivers nothing
// must consume nothing but white space, so the next read sees the same
// character. Pairs are read the same way as "%d %d" would.
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "int_reader.h"

namespace {

std::size_t current_pos = 0;
long long current_expected = 0;
long long current_got = 0;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "\"%%d\" reader disagrees: %s at byte %zu (expected %lld, got %lld)\n", what, current_pos,
               current_expected, current_got);
  std::abort();
}

bool c_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

// What the next "%d" must do at `pos`: EOF, nothing, or a number ending at `end`.
struct Expected {
  int result;  // EOF, 0 or 1
  long long value;
  bool fits;
  std::size_t end;
};

Expected expect_at(const std::string& text, std::size_t pos) {
  while (pos < text.size() && c_space(static_cast<unsigned char>(text[pos]))) ++pos;
  if (pos == text.size()) return {EOF, 0, true, pos};
  std::size_t i = pos;
  if (text[i] == '-' || text[i] == '+') ++i;
  if (i == text.size() || !digit(static_cast<unsigned char>(text[i]))) return {0, 0, true, pos};
  while (i < text.size() && digit(static_cast<unsigned char>(text[i]))) ++i;
  // The C library is the reference where the value fits; it never sees past
  // the token, so a NUL byte in the input cannot confuse it.
  const std::string token = text.substr(pos, i - pos);
  std::size_t significant = token.find_first_not_of("+-0");
  significant = significant == std::string::npos ? 0 : token.size() - significant;
  if (significant <= 10) {
    const long long wide = std::strtoll(token.c_str(), nullptr, 10);
    int value = 0, consumed = 0;
    if (wide >= INT_MIN && wide <= INT_MAX) {
      if (std::sscanf(token.c_str(), "%d%n", &value, &consumed) != 1 ||
          static_cast<std::size_t>(consumed) != token.size() || value != wide) {
        fail("the reference itself");
      }
      return {1, value, true, i};
    }
  }
  return {1, token[0] == '-' ? INT_MIN : INT_MAX, false, i};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int fd = memfd_create("reader-input", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) fail("memfd write");
  lseek(fd, 0, SEEK_SET);
  solution::ReaderAttach(fd);

  std::size_t pos = 0;
  for (int k = 0; k < 100000; ++k) {
    const Expected first = expect_at(text, pos);
    const bool pair = (size + k) % 3 == 0;  // some inputs are read as pairs
    if (!pair) {
      int v = 12345;
      const int got = solution::ReadInt(&v);
      if (got != first.result) fail("result of a read");
      if (got != 1) {
        if (v != 12345) fail("target changed by a read that delivered nothing");
        break;
      }
      current_pos = pos, current_expected = first.value, current_got = v;
      if (v != first.value) fail(first.fits ? "value" : "value beyond 32 bits");
      pos = first.end;
      continue;
    }
    int x = 12345, y = 12345;
    const int got = solution::ReadIntPair(&x, &y);
    if (first.result != 1) {
      if (got != first.result || x != 12345 || y != 12345) fail("pair without a first number");
      break;
    }
    current_pos = pos, current_expected = first.value, current_got = x;
    if (x != first.value) fail("first of a pair");
    const Expected second = expect_at(text, first.end);
    if (second.result != 1) {
      if (got != 1 || y != 12345) fail("pair without a second number");
      pos = first.end;
      // What follows is read again as a single number on the next round.
      continue;
    }
    if (got != 2 || y != second.value) fail("second of a pair");
    pos = second.end;
  }
  close(fd);
  return 0;
}
