// Literal references for the solver's two jobs, written for clarity alone.
//
// ReferenceRead applies the input rules to a text the slow, obvious way and
// says where the solver must stop, or what graph it must accept.
// SimulatedAnswer applies the marking rule step by step from the marks as
// read and returns the largest number of marked vertices ever seen.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace solution_test {

struct Graph {
  int n = 0;
  std::vector<int> marks;                    // marks[v - 1] for vertex v
  std::vector<std::pair<int, int>> edges;    // in file order
};

struct Verdict {
  int failed_line = 0;  // the source line of the first broken rule; 0 when accepted
  Graph graph;          // what was read, when accepted
};

Verdict ReferenceRead(const std::string& text);

// "%d" on a string: white space, then a sign only when a digit follows it,
// then digits; values past the 32-bit range become INT_MAX or INT_MIN.
class ReferenceScanner {
 public:
  explicit ReferenceScanner(const std::string& text) : text_(text) {}
  int Scan(int* target);  // 1, 0 (nothing consumed but white space) or EOF

 private:
  const std::string& text_;
  std::size_t at_ = 0;
};

// Steps until a state equals the one two steps before it; from there on the
// states only repeat, so no larger count can follow.
int SimulatedAnswer(const Graph& graph);

// The graph in the canonical layout; with `vary`, every separator becomes a
// random run of white space of every kind, and the marks spread over lines.
std::string Render(const Graph& graph, std::mt19937* vary = nullptr);

// A valid graph with 1 to `max_n` vertices, random marks and random distinct
// edges (any density, in random order and orientation).
Graph RandomGraph(std::mt19937& rng, int max_n);

// `text` with a few random bytes replaced, inserted or removed.
std::string Mutate(std::string text, std::mt19937& rng);

}  // namespace solution_test
