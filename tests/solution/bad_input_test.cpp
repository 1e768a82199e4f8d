// Any file at all ends in the answer or in one report line: never a crash,
// never a hang, never a file that the rules reject taken as valid.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "solution_run.h"
#include "task_reference.h"

namespace solution_test {
namespace {

// The solver's outcome on `input` is the one that the reference reader and the
// marking rule give.
::testing::AssertionResult AsTheReferenceSays(const std::string& input) {
  const Verdict verdict = ReferenceRead(input);
  const test_support::TaskRun task = RunSolution(input);
  if (verdict.failed_line != 0) return FailedAt(task, verdict.failed_line);
  return Answered(task, SimulatedAnswer(verdict.graph));
}

TEST(SolutionBadInput, Binary) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  EXPECT_TRUE(FailedAt(RunSolution(every_byte), 60));
  EXPECT_TRUE(FailedAt(RunSolution(std::string(1000, '\0')), 60));
  EXPECT_TRUE(FailedAt(RunSolution("2\n1\xff" "0\n0\n"), 62));
  EXPECT_TRUE(FailedAt(RunSolution("2\n1\xa0" "0\n0\n"), 62));  // not white space in the C locale
}

TEST(SolutionBadInput, NumbersOfAnySize) {
  const std::string digits(100000, '9');
  EXPECT_TRUE(FailedAt(RunSolution(digits), 60));
  EXPECT_TRUE(FailedAt(RunSolution("-" + digits), 60));
  EXPECT_TRUE(FailedAt(RunSolution("1\n0\n" + digits), 66));
  EXPECT_TRUE(FailedAt(RunSolution("2\n0 0\n1\n1 " + digits), 72));
  EXPECT_TRUE(FailedAt(RunSolution("2\n0 0\n1\n1 2 " + digits), 88));
  EXPECT_TRUE(Answered(RunSolution("2\n0 1\n1\n1 " + std::string(100000, '0') + "2"), 1));
}

TEST(SolutionBadInput, HugeCountsWithLittleBehind) {
  EXPECT_TRUE(FailedAt(RunSolution("2000\n1 0 1\n"), 62));
  EXPECT_TRUE(FailedAt(RunSolution("1\n0\n200000\n"), 70));
  EXPECT_TRUE(FailedAt(RunSolution("2147483647\n"), 60));
  EXPECT_TRUE(FailedAt(RunSolution("-2147483648\n"), 60));
}

TEST(SolutionBadInput, LongRunsOfWhiteSpace) {
  const std::string blanks(300000, ' ');
  EXPECT_TRUE(FailedAt(RunSolution(blanks), 60));
  EXPECT_TRUE(Answered(RunSolution(blanks + "1" + blanks + "1" + blanks + "0" + blanks), 1));
  EXPECT_TRUE(FailedAt(RunSolution("1\n1\n0" + blanks + "-"), 88));
}

// Random damage to valid files: every outcome is the one the rules give.
TEST(SolutionBadInput, DamagedFilesMatchTheReference) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    const Graph graph = RandomGraph(rng, 6);
    const std::string input = Mutate(Render(graph, seed % 2 == 0 ? &rng : nullptr), rng);
    ASSERT_TRUE(AsTheReferenceSays(input)) << "seed " << seed;
  }
}

// Random bytes, mostly digits and blanks so that some get past the counts.
TEST(SolutionBadInput, RandomBytesMatchTheReference) {
  static const char kAlphabet[] = "0123456789012345    \n\n\t+-";
  for (unsigned seed = 1; seed <= 100; ++seed) {
    std::mt19937 rng(seed);
    std::string input;
    const std::size_t length = rng() % 60;
    for (std::size_t i = 0; i < length; ++i) {
      input += rng() % 8 == 0 ? static_cast<char>(rng() % 256) : kAlphabet[rng() % (sizeof kAlphabet - 1)];
    }
    ASSERT_TRUE(AsTheReferenceSays(input)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace solution_test
