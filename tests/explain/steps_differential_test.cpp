// The marked counts, settling steps and period as explained, against the
// marking rule applied step by step until a set repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "explanation.h"
#include "random_input.h"
#include "task_reference.h"

namespace {

using Set = std::vector<char>;

struct Literal {
  std::vector<std::uint32_t> counts;  // up to the first set that repeats
  int even_settles_at = 0;
  int odd_settles_at = 0;
  int period = 0;
};

// Keeps the set of every step, with the starting marks at index 0. For the single edge 1-2 with
// only vertex 1 marked, the sets run 10, 01, 10: step 2 is the first repeat, the counts are 1 1 1,
// even steps settle at 0, odd steps at 1, and the period is 2.
Literal Simulate(const solution_test::Graph& graph) {
  std::vector<std::vector<int>> neighbours(static_cast<std::size_t>(graph.n) + 1);
  for (const auto& [x, y] : graph.edges) {
    neighbours[static_cast<std::size_t>(x)].push_back(y);
    neighbours[static_cast<std::size_t>(y)].push_back(x);
  }
  std::vector<Set> sets{Set(graph.marks.begin(), graph.marks.end())};
  Literal literal;
  std::size_t repeat = 0;  // the first step whose set is an earlier one
  // Zero can stand for "no repeat yet" because the start is already in sets, so a repeat has index
  // 1 or more. The two steps simulated after it put a set of each parity inside the cycle.
  while (repeat == 0 || sets.size() < repeat + 3) {
    const Set& before = sets.back();
    Set after(before.size(), 0);
    for (int v = 1; v <= graph.n; ++v) {
      // A vertex gets its mark only from its neighbours, so one without edges loses its own at
      // step 1. Vertices count from 1 and set entries from 0.
      for (int w : neighbours[static_cast<std::size_t>(v)]) after[static_cast<std::size_t>(v) - 1] |= before[static_cast<std::size_t>(w) - 1];
    }
    // The lookup comes before the push, or the new set would find itself; sets.size() is the index
    // it is about to take.
    if (repeat == 0 && std::find(sets.begin(), sets.end(), after) != sets.end()) repeat = sets.size();
    sets.push_back(after);
  }
  for (std::size_t t = 0; t <= repeat; ++t) literal.counts.push_back(static_cast<std::uint32_t>(std::count(sets[t].begin(), sets[t].end(), 1)));
  // The last steps simulated are in the cycle; walk back while a parity's set stays.
  const int last = static_cast<int>(sets.size()) - 1;
  // From step 1 on, a marked vertex has a neighbour and is marked again two steps later. Sets of
  // one parity therefore only grow, and the walk back can stop at the first difference.
  for (int parity = 0; parity < 2; ++parity) {
    int settled = last % 2 == parity ? last : last - 1;
    while (settled >= 2 && sets[static_cast<std::size_t>(settled - 2)] == sets[static_cast<std::size_t>(last % 2 == parity ? last : last - 1)]) settled -= 2;
    (parity == 0 ? literal.even_settles_at : literal.odd_settles_at) = settled;
  }
  literal.period = sets[static_cast<std::size_t>(last)] == sets[static_cast<std::size_t>(last - 1)] ? 1 : 2;
  return literal;
}

bool Agrees(const std::string& text, std::uint64_t seed) {
  const solution_test::Verdict reference = solution_test::ReferenceRead(text);
  if (reference.failed_line != 0) {
    ADD_FAILURE() << "seed " << seed << ": the generator made an invalid file";
    return false;
  }
  const Literal literal = Simulate(reference.graph);
  const explain::StepAnalysis& steps = explain::Explain("t.dat", text).steps;
  // Comparing whole vectors also checks the step of the first repeat, which fixes their length.
  if (steps.counts == literal.counts && steps.even_settles_at == literal.even_settles_at &&
      steps.odd_settles_at == literal.odd_settles_at && steps.period == literal.period) {
    return true;
  }
  std::string counts;
  for (std::uint32_t c : literal.counts) counts += ' ' + std::to_string(c);
  std::string explained;
  for (std::uint32_t c : steps.counts) explained += ' ' + std::to_string(c);
  ADD_FAILURE() << "seed " << seed << ": explained" << explained << " settling at " << steps.even_settles_at << "/"
                << steps.odd_settles_at << " period " << steps.period << "; stepped" << counts << " settling at "
                << literal.even_settles_at << "/" << literal.odd_settles_at << " period " << literal.period << "\ninput:\n"
                << text;
  return false;
}

TEST(ExplainSteps, RandomGraphsSettleAsStepped) {
  for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
    std::mt19937 rng(seed);
    // Sparse graphs too: vertices without edges and long paths matter most.
    solution_test::Graph graph = solution_test::RandomGraph(rng, 14);
    // Even seeds keep at most a third of their edges: with 9, rng() % 4 leaves 0 to 3.
    if (seed % 2 == 0 && !graph.edges.empty()) graph.edges.resize(rng() % (graph.edges.size() / 3 + 1));
    if (!Agrees(solution_test::Render(graph), seed)) return;
  }
}

TEST(ExplainSteps, PathsAndCyclesSettleAsStepped) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    if (!Agrees(random_input::valid_task(seed).text, seed)) return;
  }
}

}  // namespace
