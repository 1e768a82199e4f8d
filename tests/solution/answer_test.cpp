// The answers that the colouring must get right, on small graphs whose
// steps are easy to follow by hand, and on the largest graphs.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "solution_run.h"
#include "task_reference.h"

namespace solution_test {
namespace {

struct AnswerCase {
  const char* what;
  const char* input;
  int answer;
};

// The answer is the largest count at any single step, the start included. In "the start beats both
// parities", vertices 1 and 2 give 2 at once; vertex 1 has no edge and drops out, and the mark on
// 2 then moves between 2 and 3, so later counts are 1. In "two components add up" the counts run
// 2, 2, 3, because vertices 1, 3 and 5 are marked together at step 2.
const AnswerCase kAnswers[] = {
    {"smallest input, unmarked", "1\n0\n0\n", 0},
    {"smallest input, marked", "1\n1\n0\n", 1},
    {"file ends after the marks", "3\n1 0 1\n", 2},
    {"marks over several lines, every kind of blank", "3\n1\n0\v\f1\r\n0\t\n\n  ", 2},
    {"signs and leading zeros", "+2\n+1 -0\n+01\n+1 002\n", 1},
    {"no edges: the marks at the start", "4\n1 0 1 1\n0\n", 3},
    {"marks only off the edges", "4\n1 1 0 0\n1\n3 4\n", 2},
    {"the start beats both parities", "3\n1 1 0\n1\n2 3\n", 2},
    {"one edge, one end marked", "2\n1 0\n1\n1 2\n", 1},
    {"path marked in the middle: odd steps win", "3\n0 1 0\n2\n1 2\n2 3\n", 2},
    {"star marked at the centre", "4\n1 0 0 0\n3\n1 2\n1 3\n1 4\n", 3},
    {"star marked at the leaves", "4\n0 1 1 1\n3\n2 1\n1 3\n4 1\n", 3},
    {"triangle: an odd cycle fills it", "3\n1 0 0\n3\n1 2\n2 3\n3 1\n", 3},
    {"pentagon: an odd cycle fills it", "5\n0 0 1 0 0\n5\n1 2\n2 3\n3 4\n4 5\n5 1\n", 5},
    {"square, one mark: an even cycle does not", "4\n1 0 0 0\n4\n1 2\n2 3\n3 4\n4 1\n", 2},
    {"square, both colours marked", "4\n1 1 0 0\n4\n1 2\n2 3\n3 4\n4 1\n", 4},
    {"two components add up", "5\n1 0 1 0 0\n3\n1 2\n3 4\n4 5\n", 3},
    {"unmarked odd cycle beside a marked path", "6\n0 0 0 1 0 0\n4\n1 2\n2 3\n3 1\n4 5\n", 1},
    {"marked odd cycle with a tail", "5\n0 0 0 0 1\n5\n1 2\n2 3\n3 1\n3 4\n4 5\n", 5},
    {"colour classes of a tree", "6\n0 0 0 0 0 1\n5\n1 2\n1 3\n2 4\n2 5\n2 6\n", 4},
};

TEST(SolutionAnswer, SmallGraphs) {
  for (const AnswerCase& c : kAnswers) {
    // EXPECT lets the remaining cases run after a failure, and the label tells which one failed.
    EXPECT_TRUE(Answered(RunSolution(c.input), c.answer)) << c.what;
  }
}

TEST(SolutionAnswer, EveryVertexMarkedWithoutEdges) {
  std::string input = "2000\n";
  for (int v = 1; v <= 2000; ++v) input += "1 ";
  EXPECT_TRUE(Answered(RunSolution(input + "\n0\n"), 2000));
}

// One component as long as it can be: a path through every vertex.
TEST(SolutionAnswer, PathOfEveryVertex) {
  std::string input = "2000\n1";
  for (int v = 2; v <= 2000; ++v) input += " 0";
  input += "\n1999\n";
  for (int v = 1; v < 2000; ++v) input += std::to_string(v) + " " + std::to_string(v + 1) + "\n";
  // The mark spreads from vertex 1 by one vertex every step, and odd and even vertices take turns.
  // All 1000 odd vertices are first marked together at step 1998.
  EXPECT_TRUE(Answered(RunSolution(input), 1000));
}

// Every edge record in use. A bipartite graph keeps the answer away from n.
TEST(SolutionAnswer, LargestGraphs) {
  for (const unsigned seed : {1u, 2u}) {
    std::mt19937 rng(seed);
    Graph graph;
    graph.n = 2000;
    graph.marks.assign(2000, 0);
    graph.marks[rng() % 2000] = 1;
    const bool bipartite = seed == 1;  // ends of different parity only
    std::set<std::pair<int, int>> seen;
    while (graph.edges.size() < 200000) {
      const int x = 1 + static_cast<int>(rng() % 2000);
      int y = 1 + static_cast<int>(rng() % 2000);
      // Moving y to the next vertex flips its parity, also at the wrap from 2000 to 1, so the edge
      // joins an odd vertex to an even one.
      if (bipartite && (x + y) % 2 == 0) y = y % 2000 + 1;
      // The key is the ordered pair, so 7 3 repeats 3 7. Loops and repeats break the input rules,
      // so they are drawn again and the file ends up with exactly 200000 valid edges.
      if (x == y || !seen.insert({std::min(x, y), std::max(x, y)}).second) continue;
      graph.edges.emplace_back(x, y);
    }
    const int expected = SimulatedAnswer(graph);
    // Checks the random graph itself before the solver runs: a connected bipartite one fills one
    // side of 1000 at a time, a connected one with an odd cycle fills all 2000.
    ASSERT_EQ(expected, bipartite ? 1000 : 2000) << "seed " << seed;
    EXPECT_TRUE(Answered(RunSolution(Render(graph)), expected)) << "seed " << seed;
  }
}

// The answer is the largest count that the marking rule itself reaches.
TEST(SolutionAnswer, MatchesTheMarkingRuleOnRandomGraphs) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    const Graph graph = RandomGraph(rng, seed % 3 == 0 ? 12 : 7);
    const std::string input = Render(graph, seed % 2 == 0 ? &rng : nullptr);
    const int expected = SimulatedAnswer(graph);
    // A negative result means the simulation found no answer, so there is nothing to compare the
    // solver with.
    ASSERT_GE(expected, 0) << "the reference did not settle; seed " << seed;
    ASSERT_TRUE(Answered(RunSolution(input), expected)) << "seed " << seed << ", input:\n" << input;
  }
}

}  // namespace
}  // namespace solution_test
