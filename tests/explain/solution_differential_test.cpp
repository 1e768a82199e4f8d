// solution's verdict and answer as explained, against the literal reading
// and the step-by-step answer of solution's tests, on seeded random files,
// valid and damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "explanation.h"
#include "task_reference.h"

namespace {

using solution_test::Graph;

// False (after reporting) when the explanation and the references differ.
bool Agrees(const std::string& text, std::uint32_t seed) {
  const solution_test::Verdict reference = solution_test::ReferenceRead(text);
  const explain::Explanation e = explain::Explain("t.dat", text);
  const int line = e.solution.accepted ? 0 : e.solution.rule_line;
  if (line != reference.failed_line) {
    ADD_FAILURE() << "seed " << seed << ": rule " << line << ", the reference " << reference.failed_line << "\ninput:\n" << text;
    return false;
  }
  if (line != 0) return true;
  const Graph& graph = reference.graph;
  const explain::TaskGraph& read = e.solution.graph;
  const bool same_graph = read.n == graph.n && std::equal(graph.marks.begin(), graph.marks.end(), read.marks.begin() + 1) &&
                          read.edges == graph.edges;
  const int answer = solution_test::SimulatedAnswer(graph);
  if (!same_graph || e.components.answer != answer) {
    ADD_FAILURE() << "seed " << seed << ": answer " << e.components.answer << ", simulated " << answer
                  << (same_graph ? "" : "; the graph read differs") << "\ninput:\n" << text;
    return false;
  }
  return true;
}

TEST(ExplainSolution, ValidFilesGiveTheSimulatedAnswer) {
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    std::mt19937 rng(seed);
    const Graph graph = solution_test::RandomGraph(rng, 12);
    const std::string text = solution_test::Render(graph, seed % 3 == 0 ? &rng : nullptr);
    if (!Agrees(text, seed)) return;
  }
}

TEST(ExplainSolution, DamagedFilesBreakTheSameRule) {
  int rejected = 0;
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    std::mt19937 rng(seed);
    const std::string text = solution_test::Mutate(solution_test::Render(solution_test::RandomGraph(rng, 8)), rng);
    rejected += solution_test::ReferenceRead(text).failed_line != 0;
    if (!Agrees(text, seed)) return;
  }
  EXPECT_GE(rejected, 1000);  // the damage must mostly be caught to test the rules
}

// A pair given twice, in either order, somewhere after its first time; now
// and then the file damaged too, so that another rule may fail first.
TEST(ExplainSolution, RepeatedPairsAndTheRuleBeforeThem) {
  int repeats = 0;
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    std::mt19937 rng(seed);
    Graph graph = solution_test::RandomGraph(rng, 10);
    if (graph.edges.empty()) continue;
    const std::size_t first = rng() % graph.edges.size();
    auto [x, y] = graph.edges[first];
    if (rng() % 2 == 0) std::swap(x, y);
    const std::size_t at = first + 1 + rng() % (graph.edges.size() - first);
    graph.edges.insert(graph.edges.begin() + static_cast<std::ptrdiff_t>(at), {x, y});
    std::string text = solution_test::Render(graph);
    if (seed % 4 == 0) text = solution_test::Mutate(text, rng);
    repeats += solution_test::ReferenceRead(text).failed_line == 74;
    if (!Agrees(text, seed)) return;
  }
  EXPECT_GE(repeats, 800);
}

}  // namespace
