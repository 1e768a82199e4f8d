#include "strict_reading.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <cstdio>

#include "assertion_table.h"
#include "text_position.h"

namespace explain {
namespace {

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Eight bytes taken as one little-endian word, less '0' in every byte: a
// digit is then 0..9, and a byte is no digit when its difference, or the
// difference plus 0x76, has the top bit set. Borrows run only upwards from a
// byte that is no digit, so the lowest flagged byte is the first non-digit.
// Returns how many digits begin the word, 0 to 8.
int LeadingDigits(std::uint64_t word) {
  if constexpr (std::endian::native != std::endian::little) {
    return 0;  // the byte by byte loop serves
  } else {
    const std::uint64_t values = word - 0x3030303030303030u;
    const std::uint64_t non_digits = (values | (values + 0x7676767676767676u)) & 0x8080808080808080u;
    return std::countr_zero(non_digits) / 8;
  }
}

// The value of the first `digits` (1 to 7) bytes of the word, all digits:
// they are moved to the top, zero digits fill the rest, and pairs combine.
int ValueOfDigits(std::uint64_t word, int digits) {
  std::uint64_t v = (word - 0x3030303030303030u) << (8 * (8 - digits));
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
  v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFu;
  return static_cast<int>(v);
}

// The bytes PlainPair may look at: its two words start at most 9 bytes in.
constexpr std::size_t kPlainPairWindow = 17;

// An edge in the common layout at `line`: a line break, then x, one space
// and y, of up to 7 digits each; kPlainPairWindow bytes from `line` on must
// be in the text. Returns the length up to y's last digit, with y's offset
// in `y_offset`; 0 when the layout is another.
std::size_t PlainPair(const unsigned char* line, int* x, int* y, std::size_t* y_offset) {
  if constexpr (std::endian::native != std::endian::little) {
    return 0;  // Scan serves
  } else {
    if (line[0] != '\n') return 0;
    std::uint64_t word;
    std::memcpy(&word, line + 1, sizeof word);
    const int x_digits = LeadingDigits(word);
    if (x_digits < 1 || x_digits > 7 || ((word >> (8 * x_digits)) & 0xFF) != ' ') return 0;
    const std::size_t second = static_cast<std::size_t>(x_digits) + 2;
    std::uint64_t second_word;
    std::memcpy(&second_word, line + second, sizeof second_word);
    const int y_digits = LeadingDigits(second_word);
    if (y_digits < 1 || y_digits > 7) return 0;
    if (x_digits <= 4 && y_digits <= 4) {
      // Both numbers in one word, x's digits in the low half and y's in the
      // high half, each moved to the top of its half: two steps combine them.
      std::uint64_t v = ((word - 0x30303030u) << (8 * (4 - x_digits))) & 0xFFFFFFFFu;
      v |= (((second_word - 0x30303030u) << (8 * (4 - y_digits))) & 0xFFFFFFFFu) << 32;
      v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
      v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
      *x = static_cast<int>(v & 0xFFFFu);
      *y = static_cast<int>(v >> 32);
    } else {
      *x = ValueOfDigits(word, x_digits);
      *y = ValueOfDigits(second_word, y_digits);
    }
    *y_offset = second;
    return second + static_cast<std::size_t>(y_digits);
  }
}

// "%d" over the file's bytes. The 0 after them is neither white space nor a
// digit, so the loops need no bounds test.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text), bytes_(reinterpret_cast<const unsigned char*>(text.data())) {}

  // 1 with the value (beyond 32 bits: INT_MAX or INT_MIN), 0 when no number
  // starts here (only white space consumed), EOF at the end of the file.
  int Scan(int* target) {
    line_broken_ = false;
    while (IsSpace(bytes_[at_])) {
      line_broken_ |= bytes_[at_] == '\n' || bytes_[at_] == '\r';
      ++at_;
    }
    start_ = at_;
    // The common case first: up to 7 digits, no sign, eight bytes at a time
    // where eight remain; then up to 9 digits byte by byte.
    if (at_ + 8 <= text_.size()) {
      std::uint64_t word;
      std::memcpy(&word, bytes_ + at_, sizeof word);
      const int digits = LeadingDigits(word);
      if (digits >= 1 && digits <= 7) {
        at_ += static_cast<std::size_t>(digits);
        *target = ValueOfDigits(word, digits);
        return 1;
      }
    }
    std::uint32_t short_value = 0;
    std::size_t end = at_;
    while (IsDigit(bytes_[end]) && end - at_ < 9) short_value = short_value * 10 + (bytes_[end++] - '0');
    if (end > at_ && !IsDigit(bytes_[end])) {
      at_ = end;
      *target = static_cast<int>(short_value);
      return 1;
    }
    if (at_ >= text_.size()) return EOF;
    plain_ = false;
    std::size_t digit = at_;
    const bool negative = bytes_[digit] == '-';
    if (negative || bytes_[digit] == '+') ++digit;
    if (!IsDigit(bytes_[digit])) return 0;
    std::uint64_t value = 0;
    for (at_ = digit; IsDigit(bytes_[at_]); ++at_) {
      value = value * 10 + (bytes_[at_] - '0');
      if (value > (std::uint64_t{1} << 31)) value = std::uint64_t{1} << 31;
    }
    if (negative) {
      *target = value >= (std::uint64_t{1} << 31) ? INT_MIN : -static_cast<int>(value);
    } else {
      *target = value >= (std::uint64_t{1} << 31) ? INT_MAX : static_cast<int>(value);
    }
    return 1;
  }

  // Edges in the common layout (see PlainPair) whose ends are in 1..n and
  // differ, up to `count` of them, appended to `edges` as Scan calls would
  // read them: afterwards start() is at the last y, and line_broken() is
  // false as after reading it. Returns how many; it stops before the first
  // edge written otherwise, which Scan then reads.
  int ScanPlainEdges(int n, int count, std::vector<std::pair<int, int>>* edges) {
    std::size_t at = at_;
    std::size_t y_at = 0;
    int done = 0;
    const unsigned limit = static_cast<unsigned>(n);
    for (; done < count && at + kPlainPairWindow <= text_.size(); ++done) {
      int x = 0;
      int y = 0;
      std::size_t y_offset = 0;
      const std::size_t length = PlainPair(bytes_ + at, &x, &y, &y_offset);
      if (length == 0 || static_cast<unsigned>(x - 1) >= limit || static_cast<unsigned>(y - 1) >= limit || x == y) break;
      edges->emplace_back(x, y);
      y_at = at + y_offset;
      at += length;
    }
    if (done > 0) {
      at_ = at;
      start_ = y_at;
      line_broken_ = false;
    }
    return done;
  }

  // Where the last read began looking after white space.
  std::size_t start() const { return start_; }
  // Whether the white space before the last read held a line end (LF or CR).
  bool line_broken() const { return line_broken_; }
  // Whether every number so far was up to 9 digits alone, without a sign,
  // and ended by white space or the end of the file.
  bool plain() const { return plain_; }

 private:
  std::string_view text_;
  const unsigned char* bytes_;
  std::size_t at_ = 0;
  std::size_t start_ = 0;
  bool line_broken_ = false;
  bool plain_ = true;
};

// One bit per unordered pair of different vertex numbers 1..n: a triangle
// of n (n - 1) / 2 bits (250 kB for 2000 vertices), so that the random
// look-ups mostly hit the cache.
class PairSet {
 public:
  explicit PairSet(int n) : bits_((static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2 + 64) / 64, 0) {}
  // Tells whether the pair was there, and adds it.
  bool Add(int x, int y) {
    const std::size_t high = static_cast<std::size_t>(std::max(x, y));
    const std::size_t index = high * (high - 1) / 2 + static_cast<std::size_t>(std::min(x, y));
    std::uint64_t& word = bits_[index / 64];
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    const bool there = (word & bit) != 0;
    word |= bit;
    return there;
  }

 private:
  std::vector<std::uint64_t> bits_;
};

std::string Number(long long value) { return std::to_string(value); }

}  // namespace

StrictVerdict ReadStrictly(std::string_view text, RepeatedPairs repeated_pairs) {
  StrictVerdict verdict;
  verdict.same_for_tambril = true;
  Scanner in(text);
  const auto reject = [&](solution::Assertion rule, std::size_t at, std::string detail) {
    verdict.accepted = false;
    verdict.same_for_tambril = false;
    verdict.rule_line = solution::kAssertionTable[rule].line;
    verdict.expression = solution::kAssertionTable[rule].expression;
    verdict.input_line = LineOf(text, at);
    verdict.detail = std::move(detail);
    return verdict;
  };

  int n = 0;
  const int got_n = in.Scan(&n);
  if (!(n >= 1 && n <= 2000)) {
    if (got_n == 1) return reject(solution::kVertexCount, in.start(), "the vertex count " + Number(n) + " is outside 1..2000");
    return reject(solution::kVertexCount, in.start(), "no vertex count: found " + Excerpt(text, in.start()));
  }
  TaskGraph& graph = verdict.graph;
  graph.n = n;
  graph.marks.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    int mark = 0;
    if (in.Scan(&mark) != 1) {
      return reject(solution::kMarkPresent, in.start(),
                    "mark " + Number(i) + " of " + Number(n) + " is missing: found " + Excerpt(text, in.start()));
    }
    if (mark != 0 && mark != 1) {
      return reject(solution::kMarkValue, in.start(), "mark " + Number(i) + " is " + Number(mark) + ", not 0 or 1");
    }
    graph.marks[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mark);
    if (i == 1 && !in.line_broken()) verdict.same_for_tambril = false;  // the mark shares N's line
  }
  int m = 0;
  in.Scan(&m);
  if (!(m >= 0 && m <= 200000)) {
    return reject(solution::kEdgeCount, in.start(), "the edge count " + Number(m) + " is outside 0..200000");
  }
  const bool check_pairs = repeated_pairs == RepeatedPairs::kChecked;
  PairSet used(check_pairs ? n : 0);
  graph.edges.reserve(static_cast<std::size_t>(m));
  for (int i = 1; i <= m; ++i) {
    // Runs of edges in the common layout at once; the pair table needs the slow way.
    if (!check_pairs) {
      i += in.ScanPlainEdges(n, m - i + 1, &graph.edges);
      if (i > m) break;
    }
    int x = 0;
    int y = 0;
    const int got_x = in.Scan(&x);
    const std::size_t x_at = in.start();
    if (!in.line_broken()) verdict.same_for_tambril = false;  // x shares M's or the last edge's line
    if (got_x != 1 || in.Scan(&y) != 1) {
      return reject(solution::kEdgePresent, in.start(),
                    "edge " + Number(i) + " of " + Number(m) + " is not two numbers: found " + Excerpt(text, in.start()));
    }
    const auto edge = [i] { return "edge " + Number(i); };  // words only for a report
    if (!(x >= 1 && x <= n)) {
      return reject(solution::kFirstEnd, x_at, edge() + ": first end " + Number(x) + " is outside 1.." + Number(n));
    }
    if (!(y >= 1 && y <= n)) {
      return reject(solution::kSecondEnd, in.start(), edge() + ": second end " + Number(y) + " is outside 1.." + Number(n));
    }
    if (x == y) return reject(solution::kNoLoop, x_at, edge() + " joins vertex " + Number(x) + " to itself");
    if (check_pairs && used.Add(x, y)) {
      std::size_t earlier = 0;
      while (graph.edges[earlier] != std::pair{x, y} && graph.edges[earlier] != std::pair{y, x}) ++earlier;
      return reject(solution::kNoRepeat, x_at,
                    edge() + " repeats the pair " + Number(x) + " " + Number(y) + " (edge " + Number(static_cast<long long>(earlier) + 1) + ")");
    }
    graph.edges.emplace_back(x, y);
  }
  int rest = 0;
  if (in.Scan(&rest) != EOF) {
    return reject(solution::kNothingAfter, in.start(),
                  (m == 0 ? std::string("after the edge count 0 comes ") : "after the last edge, edge " + Number(m) + ", comes ") +
                      Excerpt(text, in.start()));
  }
  verdict.accepted = true;
  verdict.same_for_tambril = verdict.same_for_tambril && in.plain();
  return verdict;
}

bool HasRepeatedPair(const TaskGraph& graph) {
  if (graph.edges.empty()) return false;
  PairSet pairs(graph.n);
  for (const auto& [x, y] : graph.edges) {
    if (pairs.Add(x, y)) return true;
  }
  return false;
}

}  // namespace explain
