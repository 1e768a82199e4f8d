// Fuzzes the number and line reading of the text-file layer against a flat
// model of the same rules over the whole input at once.
//
// Input: the first byte chooses how many operations to run and the next ones
// which (unsigned read, signed read, rest of line, end of statement); the rest
// is the file. The layer reads it through its 256-character buffer and
// refills; the model sees it as one array. Every value, every I/O result and
// the position after each operation must agree. A token the number readers
// accept must also give the value of its digits in its base.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "host_file_memory.h"
#include "io_result.h"
#include "number_reading.h"
#include "text_file.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "reading model disagrees: %s\n", what);
  std::abort();
}

bool is_separator(unsigned char c) { return c <= 32; }

// The value that a token's digits stand for, independently of the readers:
// sign, prefix and digits parsed the plain way, in unbounded arithmetic.
struct Plain {
  bool well_formed;
  bool negative;
  bool decimal;
  unsigned __int128 magnitude;
};

int digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

Plain plain_value(const unsigned char* token, int length) {
  Plain p{false, false, true, 0};
  int i = 0;
  if (i < length && (token[i] == '-' || token[i] == '+')) p.negative = token[i++] == '-';
  int base = 10;
  if (i < length && token[i] == '$') base = 16, ++i;
  else if (i < length && token[i] == '%') base = 2, ++i;
  else if (i < length && token[i] == '&') base = 8, ++i;
  else if (i + 1 < length && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) base = 16, i += 2;
  p.decimal = base == 10;
  if (i == length) return p;
  for (; i < length; ++i) {
    const int d = digit_value(token[i]);
    if (d >= base) return p;
    p.magnitude = p.magnitude * base + d;
    if (p.magnitude > (static_cast<unsigned __int128>(1) << 40)) p.magnitude = static_cast<unsigned __int128>(1) << 40;
  }
  p.well_formed = true;
  return p;
}

bool model_uint(const unsigned char* token, int length, std::uint32_t* v) {
  const Plain p = plain_value(token, length);
  if (!p.well_formed || p.negative || p.magnitude > 4294967295u) return false;
  *v = static_cast<std::uint32_t>(p.magnitude);
  return true;
}

bool model_sint(const unsigned char* token, int length, std::int32_t* v) {
  const Plain p = plain_value(token, length);
  if (!p.well_formed) return false;
  const unsigned __int128 limit = !p.decimal ? 4294967295u : p.negative ? 2147483648u : 2147483647u;
  if (p.magnitude > limit) return false;
  const auto bits = static_cast<std::uint32_t>(p.magnitude);
  *v = static_cast<std::int32_t>(p.negative ? 0u - bits : bits);
  return true;
}

// The flat model: one cursor over the whole file.
struct Model {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
  std::uint16_t result;

  bool at_end() const { return pos >= size || data[pos] == 26; }

  template <typename V, typename Convert>
  V read_number(Convert convert) {
    if (result != 0) return 0;
    while (!at_end() && is_separator(data[pos])) ++pos;
    const std::size_t start = pos;
    while (!at_end() && !is_separator(data[pos]) && pos - start < 255) ++pos;
    if (pos == start) return 0;
    V v = 0;
    if (!convert(data + start, static_cast<int>(pos - start), &v)) {
      result = 106;
      return 0;
    }
    return v;
  }

  void skip_line() {
    if (result != 0) return;
    while (!at_end()) {
      const unsigned char c = data[pos++];
      if (c == '\n') return;
      if (c == '\r') {
        if (!at_end() && data[pos] == '\n') ++pos;
        return;
      }
    }
  }
};

TEXT f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t operations = 1 + data[0] % 32;
  if (size < 1 + operations) return 0;
  const std::uint8_t* ops = data + 1;
  const std::uint8_t* file = data + 1 + operations;
  const std::size_t file_size = size - 1 - operations;

  // The number readers alone, on the file's first bytes taken as one token.
  const int token_length = static_cast<int>(file_size < 255 ? file_size : 255);
  std::uint32_t u = 0, mu = 0;
  std::int32_t s = 0, ms = 0;
  const char* token = reinterpret_cast<const char*>(file);
  const bool u_ok = VAL_UINT(token, token_length, &u);
  if (u_ok != model_uint(file, token_length, &mu) || (u_ok && u != mu)) fail("VAL_UINT");
  const bool s_ok = VAL_SINT(token, token_length, &s);
  if (s_ok != model_sint(file, token_length, &ms) || (s_ok && s != ms)) fail("VAL_SINT");

  // The buffered layer against the flat model, operation by operation.
  memory_host::set_file(file, file_size);
  INOUTRES = 0;
  ASSIGN(f, "TAMBRIL.DAT");
  RESET(f);
  if (INOUTRES != 0) fail("RESET");
  Model model{file, file_size, 0, 0};
  for (std::size_t k = 0; k < operations; ++k) {
    switch (ops[k] % 4) {
      case 0: {
        std::uint32_t v = 7;
        READ_TEXT_UINT(f, v);
        if (v != model.read_number<std::uint32_t>(model_uint)) fail("READ_TEXT_UINT value");
        break;
      }
      case 1: {
        std::int32_t v = 7;
        READ_TEXT_SINT(f, v);
        if (v != model.read_number<std::int32_t>(model_sint)) fail("READ_TEXT_SINT value");
        break;
      }
      case 2:
        READLN_END(f);
        model.skip_line();
        break;
      default:
        READ_END(f);
        break;
    }
    if (INOUTRES != model.result) fail("I/O result");
    const std::size_t layer_pos = memory_host::handed_out() - static_cast<std::size_t>(f.BUFEND - f.BUFPOS);
    if (layer_pos != model.pos) fail("position");
  }
  CLOSE(f);
  INOUTRES = 0;
  return 0;
}
