/*
 * Makes input texts and works out independently what the solver must do with them. A Graph from
 * RandomGraph becomes text in Render, and Mutate can damage that text; ReferenceRead then gives
 * either the line of the first broken rule or the graph. SimulatedAnswer indexes by vertex number
 * unchecked, so it needs a valid graph, such as an accepted one. The random functions draw from
 * the caller's generator, so each call moves it on.
 */
#include "task_reference.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>

namespace solution_test {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Writes `target` only when it returns 1. On 0 the position stays at the first byte after the
// white space, even if that is a sign, so the next call stops there again.
int ReferenceScanner::Scan(int* target) {
  while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
  if (at_ == text_.size()) return EOF;
  std::size_t digits = at_;
  if (text_[digits] == '+' || text_[digits] == '-') ++digits;
  if (digits == text_.size() || !IsDigit(text_[digits])) return 0;
  const bool negative = text_[at_] == '-';
  long long value = 0;  // held below 10^12: anything past 2^31 is the same here
  for (at_ = digits; at_ < text_.size() && IsDigit(text_[at_]); ++at_) {
    // The cap keeps value * 10 from overflowing on long runs of digits, while the clamp below
    // still sees a number out of range: fifteen 9s give 10^12, then INT_MAX.
    value = std::min(value * 10 + (text_[at_] - '0'), 1000000000000LL);
  }
  if (negative) value = -value;
  *target = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  return 1;
}

Verdict ReferenceRead(const std::string& text) {
  Verdict verdict;
  ReferenceScanner in(text);
  int n = 0;
  // The result can be ignored: an unread n stays 0 and fails the range check.
  in.Scan(&n);
  if (!(n >= 1 && n <= 2000)) return {60, {}};
  std::vector<int> marks;
  for (int i = 1; i <= n; ++i) {
    int mark = 0;
    if (in.Scan(&mark) != 1) return {62, {}};
    if (mark != 0 && mark != 1) return {63, {}};
    marks.push_back(mark);
  }
  int m = 0;
  // An unread m stays 0, which is in range: "1 1" is accepted with no edges, while "1 1 x" passes
  // here and gives 88 at the end.
  in.Scan(&m);
  if (!(m >= 0 && m <= 200000)) return {66, {}};
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> edges;
  for (int i = 1; i <= m; ++i) {
    int x = 0;
    int y = 0;
    const int first = in.Scan(&x);
    if (first != 1 || in.Scan(&y) != 1) return {70, {}};
    if (!(x >= 1 && x <= n)) return {71, {}};
    if (!(y >= 1 && y <= n)) return {72, {}};
    if (x == y) return {73, {}};
    // Edges are kept as read, so both orders are looked up: 1 2 followed by 2 1 gives 74.
    if (seen.count({x, y}) != 0 || seen.count({y, x}) != 0) return {74, {}};
    seen.insert({x, y});
    edges.emplace_back(x, y);
  }
  int rest = 0;
  // Scan returns 1 for a further number and 0 for other text; only white space may follow the last
  // edge.
  if (in.Scan(&rest) != EOF) return {88, {}};
  verdict.graph = Graph{n, marks, edges};
  return verdict;
}

int SimulatedAnswer(const Graph& graph) {
  std::vector<std::vector<int>> neighbours(static_cast<std::size_t>(graph.n) + 1);
  for (const auto& [x, y] : graph.edges) {
    neighbours[static_cast<std::size_t>(x)].push_back(y);
    neighbours[static_cast<std::size_t>(y)].push_back(x);
  }
  std::vector<std::vector<char>> states{std::vector<char>(graph.marks.begin(), graph.marks.end())};
  const auto count = [](const std::vector<char>& state) { return static_cast<int>(std::count(state.begin(), state.end(), 1)); };
  int best = count(states.back());
  // Settling takes fewer than 2n + 4 steps; the bound only guards against a broken reference.
  for (int step = 1; step <= 2 * graph.n + 4; ++step) {
    const std::vector<char>& before = states.back();
    // Starts all clear, so a vertex is marked only through a neighbour marked before the step. The
    // path 1-2-3 with marks 0 1 0 goes to 1 0 1 and back, so the answer is 2.
    std::vector<char> after(before.size(), 0);
    for (int v = 1; v <= graph.n; ++v) {
      for (int w : neighbours[static_cast<std::size_t>(v)]) {
        if (before[static_cast<std::size_t>(w) - 1] == 1) after[static_cast<std::size_t>(v) - 1] = 1;
      }
    }
    best = std::max(best, count(after));
    // This may move the storage that `before` refers to, so `before` must not be used past here.
    states.push_back(after);
    if (states.size() >= 3 && states[states.size() - 1] == states[states.size() - 3]) return best;
  }
  return -1;
}

std::string Render(const Graph& graph, std::mt19937* vary) {
  const auto gap = [vary](const char* plain) {
    if (vary == nullptr) return std::string(plain);
    static const char kSpace[] = " \t\n\v\f\r";
    std::string run;
    // At least one byte, or adjacent numbers would merge.
    const int length = 1 + static_cast<int>((*vary)() % 3);
    for (int i = 0; i < length; ++i) run += kSpace[(*vary)() % 6];
    return run;
  };
  std::string text = std::to_string(graph.n) + gap("\n");
  for (std::size_t i = 0; i < graph.marks.size(); ++i) {
    if (i > 0) text += gap(" ");
    text += std::to_string(graph.marks[i]);
  }
  text += gap("\n") + std::to_string(graph.edges.size()) + gap("\n");
  for (const auto& [x, y] : graph.edges) text += std::to_string(x) + gap(" ") + std::to_string(y) + gap("\n");
  return text;
}

// `max_n` must be at least 1, as it is a divisor. Up to 632 the edges cannot exceed the 200000
// that ReferenceRead allows, since 632 * 631 / 2 is 199396.
Graph RandomGraph(std::mt19937& rng, int max_n) {
  Graph graph;
  graph.n = 1 + static_cast<int>(rng() % static_cast<unsigned>(max_n));
  const unsigned mark_odds = 1 + rng() % 4;  // from every vertex marked to one in four
  for (int v = 1; v <= graph.n; ++v) graph.marks.push_back(rng() % mark_odds == 0 ? 1 : 0);
  std::vector<std::pair<int, int>> pairs;
  for (int x = 1; x <= graph.n; ++x) {
    for (int y = x + 1; y <= graph.n; ++y) pairs.emplace_back(x, y);
  }
  // Each pair is listed once, with x < y, so any prefix of the shuffled list is a set of distinct
  // edges without loops.
  std::shuffle(pairs.begin(), pairs.end(), rng);
  const std::size_t kept = pairs.empty() ? 0 : rng() % (pairs.size() + 1);
  for (std::size_t i = 0; i < kept; ++i) {
    auto [x, y] = pairs[i];
    if (rng() % 2 == 0) std::swap(x, y);
    graph.edges.emplace_back(x, y);
  }
  return graph;
}

std::string Mutate(std::string text, std::mt19937& rng) {
  // Bytes that matter to the reader more often than the others.
  static const char kTelling[] = "0123456789 \n\t\r+-x";
  const auto some_byte = [&rng]() {
    return rng() % 4 == 0 ? static_cast<char>(rng() % 256) : kTelling[rng() % (sizeof kTelling - 1)];
  };
  const int changes = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < changes; ++i) {
    // `at` may equal the size: an insertion then appends, while a replacement or removal does
    // nothing, so the text can come back unchanged.
    const std::size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
    switch (rng() % 3) {
      case 0:
        if (at < text.size()) text[at] = some_byte();
        break;
      case 1:
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), some_byte());
        break;
      default:
        if (at < text.size()) text.erase(at, 1);
        break;
    }
  }
  return text;
}

}  // namespace solution_test
