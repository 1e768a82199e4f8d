// tambril's verdict as explained, against the literal step loop of tambril's
// tests (which skips round repeated states, so runs until W wraps are
// feasible): the same answer or error, from the same place, after as many
// steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <random>

#include "explanation.h"
#include "literal_reference.h"
#include "random_input.h"
#include "task_reference.h"

namespace {

std::string Describe(unsigned error, bool in_sum, unsigned answer, std::uint32_t steps) {
  if (error == 0) return "answer " + std::to_string(answer) + " after " + std::to_string(steps) + " steps";
  return "error " + std::to_string(error) + (in_sum ? " in SUM at step " + std::to_string(steps) : " while loading");
}

std::string Explained(const explain::Explanation& e) {
  if (!e.tambril_loop_ran()) return Describe(e.tambril_error(), false, 0, 0);
  return Describe(e.tambril_error(), !e.tambril_answers(), e.tambril.answer, e.tambril.steps);
}

std::string Literal(const literal::Outcome& outcome) {
  return Describe(outcome.error, outcome.in_sum, outcome.answer, outcome.error == 0 || outcome.in_sum ? outcome.steps : 0);
}

// False (after reporting) on a mismatch.
bool Agrees(const std::string& input, std::uint64_t seed) {
  const literal::Outcome reference = literal::run(input, 1u << 20, true);
  if (reference.gave_up) {
    ADD_FAILURE() << "seed " << seed << ": the literal loop gave up";
    return false;
  }
  const std::string explained = Explained(explain::Explain("t.dat", input));
  if (explained == Literal(reference)) return true;
  ADD_FAILURE() << "seed " << seed << ": explained \"" << explained << "\", the literal loop \"" << Literal(reference)
                << "\"\ninput:\n"
                << input;
  return false;
}

TEST(ExplainTambril, LenientFilesEndAsTheLiteralLoop) {
  int wrapped = 0;
  int errors = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    const std::string input = random_input::lenient_task(seed);
    const explain::Explanation e = explain::Explain("t.dat", input);
    wrapped += e.tambril_loop_ran() && e.tambril.wraps;
    errors += e.tambril_error() != 0;
    if (!Agrees(input, seed)) return;
  }
  EXPECT_GE(wrapped, 100);
  EXPECT_GE(errors, 100);
}

TEST(ExplainTambril, TotalsNearTheTopOfSum) {
  int overflows = 0;
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    const std::string input = random_input::heavy_task(seed);
    overflows += explain::Explain("t.dat", input).tambril.end == explain::LoopEnd::kTotalAbove65535;
    if (!Agrees(input, seed)) return;
  }
  EXPECT_GE(overflows, 20);
}

TEST(ExplainTambril, ArbitraryBytesEndAsTheLiteralLoop) {
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    if (!Agrees(random_input::garbage(seed), seed)) return;
  }
}

TEST(ExplainTambril, ValidFilesEndAsTheLiteralLoop) {
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    const random_input::ValidTask task = random_input::valid_task(seed);
    if (task.text.size() > 4000) continue;  // a literal step costs N * N
    if (!Agrees(task.text, seed)) return;
  }
}

// Where solution's reading finds that tambril reads the file alike, and the
// explanation takes tambril's load from it, tambril's own reading loads that
// very graph; on every such file, alike or not, tambril ends as the literal
// loop does.
TEST(ExplainTambril, FilesReadAlikeLoadAlike) {
  int alike = 0;
  int unlike = 0;
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    std::mt19937 rng(seed);
    std::string text = solution_test::Render(solution_test::RandomGraph(rng, 10), seed % 2 == 0 ? &rng : nullptr);
    if (seed % 3 == 0) text = solution_test::Mutate(text, rng);
    if (!Agrees(text, seed)) return;
    const explain::StrictVerdict verdict = explain::ReadStrictly(text);
    if (!verdict.accepted) continue;
    if (!verdict.same_for_tambril) {
      ++unlike;
      continue;
    }
    ++alike;
    const explain::LenientLoad load = explain::LoadLeniently(text);
    const explain::TaskGraph& graph = verdict.graph;
    ASSERT_EQ(load.error, 0u) << "seed " << seed << "\ninput:\n" << text;
    ASSERT_EQ(load.n, static_cast<unsigned>(graph.n)) << "seed " << seed << "\ninput:\n" << text;
    ASSERT_EQ(load.marks, graph.marks) << "seed " << seed << "\ninput:\n" << text;
    ASSERT_EQ(load.edges.size(), graph.edges.size()) << "seed " << seed << "\ninput:\n" << text;
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
      ASSERT_EQ(load.edges[i], (std::pair{static_cast<unsigned>(graph.edges[i].first), static_cast<unsigned>(graph.edges[i].second)}))
          << "seed " << seed << "\ninput:\n" << text;
    }
  }
  EXPECT_GE(alike, 500);
  EXPECT_GE(unlike, 300);
}

}  // namespace
