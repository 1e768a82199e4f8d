#include "lenient_reading.h"

#include <algorithm>
#include <cstddef>

#include "text_position.h"

namespace explain {
namespace {

constexpr unsigned kTableSize = 2000;
constexpr std::size_t kLongestToken = 255;

int DigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// A number token's value by the reader's forms: an optional sign, an
// optional base prefix ($ or 0x 16, % 2, & 8), digits of the base. False when
// it is malformed or beyond the reader's range (then 106).
bool TokenValue(const unsigned char* token, std::size_t length, bool is_signed, std::int64_t* value) {
  std::size_t i = 0;
  bool negative = false;
  if (token[0] == '+' || token[0] == '-') {
    negative = token[0] == '-';
    ++i;
  }
  int base = 10;
  if (i < length && token[i] == '$') {
    base = 16;
    ++i;
  } else if (i < length && token[i] == '%') {
    base = 2;
    ++i;
  } else if (i < length && token[i] == '&') {
    base = 8;
    ++i;
  } else if (i + 1 < length && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == length || (negative && !is_signed)) return false;
  const std::int64_t limit = !is_signed || base != 10 ? 4294967295LL : negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (; i < length; ++i) {
    const int digit = DigitValue(token[i]);
    if (digit >= base) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return false;
  }
  if (!is_signed) {
    *value = magnitude;
  } else {
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    *value = static_cast<std::int32_t>(bits);
  }
  return true;
}

// The reader over the file's bytes; a code 26 or the end of the file ends the data.
class LenientReader {
 public:
  explicit LenientReader(std::string_view text)
      : text_(text), bytes_(reinterpret_cast<const unsigned char*>(text.data())), size_(text.size()) {}

  // The next number, 0 at the end of the data. False on a malformed token.
  bool Number(bool is_signed, std::int64_t* value) {
    while (at_ < size_ && bytes_[at_] <= 32 && bytes_[at_] != 26) ++at_;
    start_ = at_;
    // Plain decimal digits ended by a separator: the common case.
    std::uint64_t plain = 0;
    std::size_t i = at_;
    // (The 0 after the file is no digit and ends a token like a separator.)
    while (static_cast<unsigned char>(bytes_[i] - '0') <= 9 && i - at_ < 10) plain = plain * 10 + (bytes_[i++] - '0');
    if (i > at_ && i - at_ < 10 && bytes_[i] <= 32) {
      at_ = i;
      *value = static_cast<std::int64_t>(plain);
      return true;
    }
    while (at_ < size_ && bytes_[at_] > 32 && at_ - start_ < kLongestToken) ++at_;
    *value = 0;
    if (at_ == start_) return true;
    return TokenValue(bytes_ + start_, at_ - start_, is_signed, value);
  }

  // The rest of the line and its end (LF, CR or CR LF); never a code 26.
  void SkipLine() {
    while (at_ < size_ && bytes_[at_] != 26) {
      const unsigned char c = bytes_[at_++];
      if (c == '\n') return;
      if (c == '\r') {
        if (at_ < size_ && bytes_[at_] == '\n') ++at_;
        return;
      }
    }
  }

  // Where the last number began (or reading stood, when there was none).
  std::size_t start() const { return start_; }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t start_ = 0;
};

std::string Number(std::int64_t value) { return std::to_string(value); }

}  // namespace

LenientLoad LoadLeniently(std::string_view text) {
  LenientLoad load;
  LenientReader f(text);
  const auto stop = [&](unsigned error, std::string detail) {
    load.error = error;
    load.input_line = LineOf(text, f.start());
    load.detail = std::move(detail);
    return load;
  };
  // `what` names the number for a report; it is called only then.
  const auto read = [&](bool is_signed, std::int64_t* value, const auto& what) {
    if (f.Number(is_signed, value)) return true;
    stop(kMalformedNumber, what() + ": " + Excerpt(text, f.start()) + " is not a number it reads");
    return false;
  };
  const auto words = [](const char* what) { return [what] { return std::string(what); }; };

  std::int64_t value = 0;
  if (!read(false, &value, words("the vertex count"))) return load;
  if (value > 65535) return stop(kOutOfRange, "the vertex count " + Number(value) + " is above 65535");
  const unsigned n = static_cast<unsigned>(value);
  f.SkipLine();
  load.marks.assign(std::min(n, kTableSize) + 1, 0);
  for (unsigned i = 1; i <= n; ++i) {
    if (!read(false, &value, [i] { return "mark " + Number(i); })) return load;
    if (i > kTableSize) return stop(kOutOfRange, "N = " + Number(n) + " is above 2000: mark 2001 has no place");
    if (value > 255) return stop(kOutOfRange, "mark " + Number(i) + " is " + Number(value) + ", above 255");
    load.marks[i] = static_cast<std::uint8_t>(value);
  }
  load.n = n;
  std::int64_t m = 0;
  if (!read(true, &m, words("the edge count"))) return load;
  f.SkipLine();
  if (m > 0) load.edges.reserve(static_cast<std::size_t>(m < 200000 ? m : 200000));
  for (std::int64_t c = 1; c <= m; ++c) {
    const auto edge = [c] { return "edge " + Number(c); };
    std::int64_t ends[2];
    std::size_t where[2];
    for (int k = 0; k < 2; ++k) {
      if (!read(false, &ends[k], edge)) return load;
      where[k] = f.start();
      if (ends[k] > 65535) return stop(kOutOfRange, edge() + ": end " + Number(ends[k]) + " is above 65535");
    }
    f.SkipLine();
    for (int k = 0; k < 2; ++k) {
      if (ends[k] < 1 || ends[k] > kTableSize) {
        load.error = kOutOfRange;
        load.input_line = LineOf(text, where[k]);
        load.detail = ends[k] == 0 && where[k] >= text.size() ? edge() + " is missing: the file ends"
                                                               : edge() + ": end " + Number(ends[k]) + " is outside 1..2000";
        return load;
      }
    }
    load.edges.emplace_back(static_cast<unsigned>(ends[0]), static_cast<unsigned>(ends[1]));
  }
  return load;
}

}  // namespace explain
