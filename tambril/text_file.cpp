#include "text_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io_result.h"
#include "number_reading.h"

// The per-character steps (NEXTCHAR, IGNORESPACES, READNUMERIC) run over the
// buffer with plain loops and call out only to refill; FILEREADFUNC is kept
// out of line so the loops stay small.

namespace {

inline bool exhausted(const TEXT& f) { return f.BUFPOS >= f.BUFEND; }

// Codes 32 and below separate numbers, code 0 included; code 26 is not a
// separator but the end of the data.
inline bool is_separator(char c) { return static_cast<unsigned char>(c) <= 32 && c != kCtrlZ; }

// At the end of the file or in front of code 26: nothing more to read.
inline bool at_end_of_data(const TEXT& f) { return exhausted(f) || f.BUFFER[f.BUFPOS] == kCtrlZ; }

// Skips separators, refilling whenever the buffer runs out. False when there
// was nothing to skip at all because the data had already ended.
inline bool IGNORESPACES(TEXT& f) {
  if (at_end_of_data(f)) return false;
  for (;;) {
    int pos = f.BUFPOS;
    const int end = f.BUFEND;
    while (pos < end && is_separator(f.BUFFER[pos])) ++pos;
    f.BUFPOS = pos;
    if (pos < end) return true;
    FILEREADFUNC(f);
    if (exhausted(f)) return true;
  }
}

// Collects characters above code 32 into `token` (NEXTCHAR over and over):
// stops in front of a separator or code 26, at the end of the file, or when
// the token is full; the rest of a longer run stays unread.
inline void READNUMERIC(TEXT& f, char* token, int& length) {
  for (;;) {
    int pos = f.BUFPOS;
    const int end = f.BUFEND;
    int n = length;
    while (pos < end && n < kMaxTokenLength) {
      const char c = f.BUFFER[pos];
      if (static_cast<unsigned char>(c) <= 32) break;
      token[n++] = c;
      ++pos;
    }
    f.BUFPOS = pos;
    length = n;
    if (pos < end) return;
    // The character just taken was the buffer's last: refill at once.
    FILEREADFUNC(f);
    if (exhausted(f) || length >= kMaxTokenLength) return;
  }
}

// The common case taken in one pass: a number of at most 9 decimal digits
// that ends inside the buffer, in front of a separator or code 26. Such a
// token is read alike by both readers, fits both ranges, and needs no refill,
// so the general path would come to the same value and the same position.
// False, with nothing consumed, for anything else.
//
// Where 8 valid characters lie ahead, a number of up to 7 digits is found and
// converted 8 characters at a time, without a loop whose length depends on
// the number (its exit is what a digit-by-digit reader keeps mispredicting).
inline bool read_short_decimal(TEXT& f, std::uint32_t& v) {
  const int start = f.BUFPOS;
  const int end = f.BUFEND;
  if (end - start >= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, f.BUFFER + start, 8);  // first character in the lowest byte
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    const std::uint64_t low7 = chunk & ~kHigh;
    const std::uint64_t at_least_0 = (low7 + (0x80 - '0') * kOnes) & kHigh;
    const std::uint64_t above_9 = (low7 + (0x80 - '9' - 1) * kOnes) & kHigh;
    const std::uint64_t not_digit = ((chunk & kHigh) | ~at_least_0 | above_9) & kHigh;
    const int length = not_digit == 0 ? 8 : __builtin_ctzll(not_digit) / 8;
    if (length >= 1 && length <= 7) {
      if (static_cast<unsigned char>(f.BUFFER[start + length]) > 32) return false;
      // The digits moved to the top, zeros below them; no borrow reaches
      // them, since every byte under the terminator is a digit.
      std::uint64_t digits = (chunk - '0' * kOnes) << (8 * (8 - length));
      digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFu;
      digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFu;
      digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFu;
      f.BUFPOS = start + length;
      v = static_cast<std::uint32_t>(digits);
      return true;
    }
    if (length == 0) return false;
  }
  int pos = start;
  std::uint32_t value = 0;
  while (pos < end) {
    const unsigned digit = static_cast<unsigned char>(f.BUFFER[pos]) - static_cast<unsigned>('0');
    if (digit > 9) break;
    value = value * 10 + digit;  // may wrap on a long run, which is refused below
    ++pos;
  }
  if (pos == start || pos - start > 9 || pos >= end || static_cast<unsigned char>(f.BUFFER[pos]) > 32) return false;
  f.BUFPOS = pos;
  v = value;
  return true;
}

// The token of the next number, empty at the end of the data. False when
// INOUTRES was already set and nothing may be read.
inline bool read_token(TEXT& f, char* token, int& length) {
  length = 0;
  if (INOUTRES != 0) return false;
  if (exhausted(f)) FILEREADFUNC(f);
  if (IGNORESPACES(f) && !at_end_of_data(f)) READNUMERIC(f, token, length);
  return true;
}

// Appends one character, first handing a full buffer to the host.
inline void put_char(TEXT& f, char c) {
  if (f.BUFPOS >= kTextBufferSize) FILEWRITEFUNC(f);
  f.BUFFER[f.BUFPOS++] = c;
}

void open_with(TEXT& f, FileMode mode, int (*open_host)(const char*, host::Handle*)) {
  if (INOUTRES != 0) return;
  f.MODE = mode;
  f.BUFPOS = 0;
  f.BUFEND = 0;
  const int error = open_host(f.NAME, &f.HANDLE);
  if (error != 0) {
    INOUTRES = ERRNO2INOUTRES(error);
    f.MODE = FileMode::CLOSED;
    f.HANDLE = host::kNoHandle;
  }
}

}  // namespace

[[gnu::nothrow, gnu::noinline]] void FILEREADFUNC(TEXT& f) {
  int count = 0;
  const int error = host::read(f.HANDLE, f.BUFFER, kTextBufferSize, &count);
  if (error != 0) {
    count = 0;
    // A writer that went away is an end of file, not a failure.
    if (error != EPIPE) INOUTRES = ERRNO2INOUTRES(error);
  }
  f.BUFPOS = 0;
  f.BUFEND = count;
}

[[gnu::nothrow]] void FILEWRITEFUNC(TEXT& f) {
  if (f.BUFPOS > 0) {
    int taken = 0;
    host::write(f.HANDLE, f.BUFFER, f.BUFPOS, &taken);
    // Whatever the host's reason, characters that did not arrive are 101.
    if (taken < f.BUFPOS) INOUTRES = 101;
  }
  f.BUFPOS = 0;
}

[[gnu::nothrow]] void ASSIGN(TEXT& f, const char* name) {
  const std::size_t length = strnlen(name, kMaxFileName);
  std::memcpy(f.NAME, name, length);
  f.NAME[length] = '\0';
  f.MODE = FileMode::CLOSED;
  f.HANDLE = host::kNoHandle;
  f.BUFPOS = 0;
  f.BUFEND = 0;
  f.CONSOLE = false;
}

[[gnu::nothrow]] void RESET(TEXT& f) { open_with(f, FileMode::INPUT, host::open_for_reading); }

[[gnu::nothrow]] void REWRITE(TEXT& f) { open_with(f, FileMode::OUTPUT, host::open_for_writing); }

[[gnu::nothrow]] void CLOSE(TEXT& f) {
  if (INOUTRES != 0) return;
  if (f.MODE == FileMode::OUTPUT) FILEWRITEFUNC(f);
  // Closed even when the output did not all arrive.
  if (f.MODE != FileMode::CLOSED) host::close(f.HANDLE);
  f.MODE = FileMode::CLOSED;
  f.HANDLE = host::kNoHandle;
  f.BUFPOS = 0;
  f.BUFEND = 0;
}

namespace {

// The two number reads differ only in how a token becomes a value: a short
// decimal number is taken in one pass, anything else as a token through
// `convert` (VAL_UINT or VAL_SINT); a refused token leaves 106.
template <typename Value>
inline void read_number(TEXT& f, Value& v, bool (*convert)(const char*, int, Value*)) {
  v = 0;
  std::uint32_t short_decimal;
  if (INOUTRES == 0 && !exhausted(f) && IGNORESPACES(f) && read_short_decimal(f, short_decimal)) {
    v = static_cast<Value>(short_decimal);
    return;
  }
  char token[kMaxTokenLength];
  int length;
  if (!read_token(f, token, length) || length == 0) return;
  Value value;
  if (convert(token, length, &value)) {
    v = value;
  } else {
    INOUTRES = 106;
  }
}

}  // namespace

namespace {

// What kind each of up to 64 characters of the buffer is, from BUFPOS on: bit
// i of a mask stands for character BUFPOS + i. Characters from BUFEND on are
// none of these.
struct Window {
  static constexpr int kSize = 64;
  const unsigned char* at;  // character BUFPOS, or its copy
  int count;                // characters before BUFEND
  std::uint64_t digits;     // '0' to '9'
  std::uint64_t plain;      // digits, and separators: code 32 or below except 26
  std::uint64_t lf;
  // Near the end of the buffer its characters are copied, so that reading
  // 64 of them, and 4 from a number's first, never goes past it.
  alignas(16) unsigned char copy[kSize + 4];
};

void fill_window(const TEXT& f, Window& w) {
  w.count = std::min(Window::kSize, f.BUFEND - f.BUFPOS);
  w.at = reinterpret_cast<const unsigned char*>(f.BUFFER) + f.BUFPOS;
  if (f.BUFPOS + Window::kSize + 4 > kTextBufferSize) {
    std::memset(w.copy, 0, sizeof w.copy);
    std::memcpy(w.copy, w.at, static_cast<std::size_t>(kTextBufferSize - f.BUFPOS));
    w.at = w.copy;
  }
  std::uint64_t digits = 0;
  std::uint64_t plain = 0;
  std::uint64_t lf = 0;
#if defined(__SSE2__)
  // Signed byte compares: moved down by 128 and the first code of a range,
  // the range's characters are the smallest values of all.
  const __m128i digit_shift = _mm_set1_epi8(static_cast<char>('0' + 128));
  const __m128i digit_bound = _mm_set1_epi8(static_cast<char>(-128 + 10));
  const __m128i flip = _mm_set1_epi8(static_cast<char>(128));
  const __m128i separator_bound = _mm_set1_epi8(static_cast<char>(-128 + 33));
  for (int part = 0; part < Window::kSize / 16; ++part) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.at + 16 * part));
    const __m128i is_digit = _mm_cmplt_epi8(_mm_sub_epi8(c, digit_shift), digit_bound);
    const __m128i is_separator = _mm_andnot_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8(kCtrlZ)),
                                                  _mm_cmplt_epi8(_mm_xor_si128(c, flip), separator_bound));
    const int shift = 16 * part;
    digits |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(is_digit))} << shift;
    plain |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(is_digit, is_separator)))} << shift;
    lf |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8('\n'))))} << shift;
  }
#else
  for (int i = 0; i < Window::kSize; ++i) {
    const unsigned char c = w.at[i];
    const bool digit = c >= '0' && c <= '9';
    digits |= std::uint64_t{digit} << i;
    plain |= std::uint64_t{digit || (c <= 32 && c != kCtrlZ)} << i;
    lf |= std::uint64_t{c == '\n'} << i;
  }
#endif
  const std::uint64_t taken = w.count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << w.count) - 1;
  w.digits = digits & taken;
  w.plain = plain & taken;
  w.lf = lf & taken;
}

// The values of two numbers of 1 to 4 digits at characters `a` and `b` of the
// window, in one pass: the 4 characters from each number's first on, as the
// halves of a little-endian word, are shifted so that the characters after
// the digits drop out at the top and zeros come in below; then digit pairs
// and pairs of pairs combine in both halves at once.
std::uint64_t two_small_values(const Window& w, int a, int a_digits, int b, int b_digits) {
  std::uint32_t a_word;
  std::uint32_t b_word;
  std::memcpy(&a_word, w.at + a, sizeof a_word);
  std::memcpy(&b_word, w.at + b, sizeof b_word);
  const int a_shift = 8 * (4 - a_digits);
  const int b_shift = 8 * (4 - b_digits);
  std::uint64_t v = std::uint64_t{(a_word << a_shift) - (0x30303030u << a_shift)} |
                    std::uint64_t{(b_word << b_shift) - (0x30303030u << b_shift)} << 32;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
  return (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
}

}  // namespace

[[gnu::nothrow]] int READ_PLAIN_PAIR_LINES(TEXT& f, int max, unsigned limit, std::uint16_t* first,
                                          std::uint16_t* second) {
  int taken = 0;
  Window w;
  while (taken < max && !exhausted(f)) {
    fill_window(f, w);
    // Line by line, each from where the last one ended to its LF. A line
    // qualifies when its characters are all plain, and its digits are one
    // run from its first character on, one character that is not a digit
    // (so a separator), and one run up to its end, or up to a CR just before
    // the LF. Then READ_TEXT_UINT twice and READLN_END read exactly it.
    int start = 0;
    std::uint64_t lfs = w.lf;
    while (taken < max && lfs != 0) {
      const int lf_at = std::countr_zero(lfs);
      lfs &= lfs - 1;
      const int end = lf_at > 0 && w.at[lf_at - 1] == '\r' ? lf_at - 1 : lf_at;  // CR LF: the CR
      const std::uint64_t before_end = (std::uint64_t{1} << end) - 1;
      const std::uint64_t line = before_end >> start << start;
      if ((~w.plain & line) != 0) break;
      const std::uint64_t digits = (w.digits & line) >> start;
      const int first_digits = std::countr_zero(~digits);
      const int second_at = first_digits + 1;
      const int second_digits = end - start - second_at;
      if (first_digits == 0 || first_digits > 4 || second_digits <= 0 || second_digits > 4 ||
          digits >> second_at != (std::uint64_t{1} << second_digits) - 1) {
        break;
      }
      const std::uint64_t values = two_small_values(w, start, first_digits, start + second_at, second_digits);
      const std::uint32_t a = static_cast<std::uint32_t>(values);
      const std::uint32_t b = static_cast<std::uint32_t>(values >> 32);
      if (a - 1 >= limit || b - 1 >= limit) break;
      first[taken] = static_cast<std::uint16_t>(a);
      second[taken] = static_cast<std::uint16_t>(b);
      ++taken;
      start = lf_at + 1;
    }
    if (start == 0) break;
    f.BUFPOS += start;
    // A window that reached BUFEND has shown every line left: the next one
    // has no LF in the buffer, or did not qualify.
    if (w.count < Window::kSize) break;
  }
  return taken;
}

[[gnu::nothrow]] void READ_TEXT_UINT(TEXT& f, std::uint32_t& v) { read_number(f, v, VAL_UINT); }

[[gnu::nothrow]] void READ_TEXT_SINT(TEXT& f, std::int32_t& v) { read_number(f, v, VAL_SINT); }

[[gnu::nothrow]] void READ_END(TEXT&) {}

[[gnu::nothrow]] void READLN_END(TEXT& f) {
  if (INOUTRES != 0) return;
  if (exhausted(f)) FILEREADFUNC(f);
  if (at_end_of_data(f)) return;
  for (;;) {
    const char taken = f.BUFFER[f.BUFPOS++];
    if (taken == '\n') return;
    if (exhausted(f)) {
      FILEREADFUNC(f);
      if (exhausted(f)) return;
    }
    const char next = f.BUFFER[f.BUFPOS];
    if (next == kCtrlZ) return;
    if (taken == '\r') {
      if (next == '\n') ++f.BUFPOS;
      return;
    }
  }
}

[[gnu::nothrow]] void WRITE_TEXT_UINT(std::int32_t width, TEXT& f, std::uint32_t v) {
  if (INOUTRES != 0) return;
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (std::int64_t pad = std::int64_t{width} - count; pad > 0; --pad) put_char(f, ' ');
  while (count > 0) put_char(f, digits[--count]);
}

[[gnu::nothrow]] void WRITE_END(TEXT&) {}

[[gnu::nothrow]] void OPEN_STANDARD_OUTPUT(TEXT& f, host::Handle handle) {
  ASSIGN(f, "");
  f.MODE = FileMode::OUTPUT;
  f.HANDLE = handle;
  f.CONSOLE = host::is_console(handle);
}

[[gnu::nothrow]] void WRITE_TEXT_STRING(TEXT& f, const char* text) {
  if (INOUTRES != 0) return;
  for (; *text != '\0'; ++text) put_char(f, *text);
}

[[gnu::nothrow]] void WRITELN_END(TEXT& f) {
  if (INOUTRES != 0) return;
  put_char(f, '\r');
  put_char(f, '\n');
  if (f.CONSOLE) FILEWRITEFUNC(f);
}

[[gnu::nothrow]] void FLUSH_OUTPUT(TEXT& f) {
  if (f.MODE == FileMode::OUTPUT) FILEWRITEFUNC(f);
}
