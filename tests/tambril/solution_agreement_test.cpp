// tambril against solution on random valid inputs. tambril never counts the
// marks before step 1, so the two agree whenever solution's answer is more
// than that initial count; otherwise tambril's answer can only be smaller.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "program_run.h"
#include "random_input.h"
#include "run_outcome.h"

namespace {

TEST(TambrilSolution, AgreeBeyondTheInitialCount) {
  int compared = 0;
  for (std::uint64_t seed = 1; compared < 150 && seed <= 600; ++seed) {
    const random_input::ValidTask task = random_input::valid_task(seed);
    const auto solved = test_support::run_task(SOLUTION_PROGRAM, "tambril.dat", task.text, "tambril.sol");
    ASSERT_TRUE(solved.run.exited && solved.run.exit_status == 0 && solved.output) << "seed " << seed;
    const std::string& line = *solved.output;
    ASSERT_TRUE(line.size() >= 3 && line.ends_with("\r\n")) << "seed " << seed << ": \"" << line << "\"";
    const unsigned expected = static_cast<unsigned>(std::stoul(line.substr(0, line.size() - 2)));

    const auto simulated = test_support::run_task(TAMBRIL_PROGRAM, "TAMBRIL.DAT", task.text, "TAMBRIL.SOL");
    const std::string seen = run_outcome::describe(simulated);
    if (expected > task.initial_marks) {
      ++compared;
      ASSERT_EQ(seen, run_outcome::answer(expected)) << "seed " << seed << "\ninput:\n" << task.text;
    } else {
      ASSERT_EQ(seen.rfind("answer ", 0), 0u) << "seed " << seed << ": " << seen;
      ASSERT_LE(std::stoul(seen.substr(7)), expected) << "seed " << seed << "\ninput:\n" << task.text;
    }
  }
  EXPECT_EQ(compared, 150);
}

}  // namespace
