#include "text_file.h"

#include <cerrno>
#include <cstring>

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
