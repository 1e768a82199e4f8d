#include "strict_reading.h"

#include <climits>
#include <cstdio>

#include "assertion_table.h"
#include "text_position.h"

namespace explain {
namespace {

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// "%d" over the file's bytes. The string's terminating 0 is neither white
// space nor a digit, so the loops need no bounds test.
class Scanner {
 public:
  explicit Scanner(const std::string& text) : text_(text), bytes_(reinterpret_cast<const unsigned char*>(text.c_str())) {}

  // 1 with the value (beyond 32 bits: INT_MAX or INT_MIN), 0 when no number
  // starts here (only white space consumed), EOF at the end of the file.
  int Scan(int* target) {
    while (IsSpace(bytes_[at_])) ++at_;
    start_ = at_;
    // The common case first: up to 9 digits, no sign.
    std::uint32_t short_value = 0;
    std::size_t end = at_;
    while (IsDigit(bytes_[end]) && end - at_ < 9) short_value = short_value * 10 + (bytes_[end++] - '0');
    if (end > at_ && !IsDigit(bytes_[end])) {
      at_ = end;
      *target = static_cast<int>(short_value);
      return 1;
    }
    if (at_ >= text_.size()) return EOF;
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

  // Where the last read began looking after white space.
  std::size_t start() const { return start_; }

 private:
  const std::string& text_;
  const unsigned char* bytes_;
  std::size_t at_ = 0;
  std::size_t start_ = 0;
};

// One bit per ordered pair of vertex numbers 1..n.
class PairSet {
 public:
  explicit PairSet(int n) : side_(static_cast<std::size_t>(n) + 1), bits_((side_ * side_ + 63) / 64, 0) {}
  bool Has(int x, int y) const { return (bits_[Index(x, y) / 64] >> (Index(x, y) % 64)) & 1; }
  void Add(int x, int y) { bits_[Index(x, y) / 64] |= std::uint64_t{1} << (Index(x, y) % 64); }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) * side_ + static_cast<std::size_t>(y); }
  std::size_t side_;
  std::vector<std::uint64_t> bits_;
};

std::string Number(long long value) { return std::to_string(value); }

}  // namespace

StrictVerdict ReadStrictly(const std::string& text) {
  StrictVerdict verdict;
  Scanner in(text);
  const auto reject = [&](solution::Assertion rule, std::size_t at, std::string detail) {
    verdict.accepted = false;
    verdict.rule_line = solution::kAssertionTable[rule].line;
    verdict.expression = solution::kAssertionTable[rule].expression;
    verdict.input_line = LineOf(text, at);
    verdict.detail = std::move(detail);
    verdict.graph = TaskGraph{};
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
  }
  int m = 0;
  in.Scan(&m);
  if (!(m >= 0 && m <= 200000)) {
    return reject(solution::kEdgeCount, in.start(), "the edge count " + Number(m) + " is outside 0..200000");
  }
  PairSet used(n);
  graph.edges.reserve(static_cast<std::size_t>(m));
  for (int i = 1; i <= m; ++i) {
    int x = 0;
    int y = 0;
    const int got_x = in.Scan(&x);
    const std::size_t x_at = in.start();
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
    if (used.Has(x, y)) {
      std::size_t earlier = 0;
      while (graph.edges[earlier] != std::pair{x, y} && graph.edges[earlier] != std::pair{y, x}) ++earlier;
      return reject(solution::kNoRepeat, x_at,
                    edge() + " repeats the pair " + Number(x) + " " + Number(y) + " (edge " + Number(static_cast<long long>(earlier) + 1) + ")");
    }
    used.Add(x, y);
    used.Add(y, x);
    graph.edges.emplace_back(x, y);
  }
  int rest = 0;
  if (in.Scan(&rest) != EOF) {
    return reject(solution::kNothingAfter, in.start(),
                  (m == 0 ? std::string("after the edge count 0 comes ") : "after the last edge, edge " + Number(m) + ", comes ") +
                      Excerpt(text, in.start()));
  }
  verdict.accepted = true;
  return verdict;
}

}  // namespace explain
