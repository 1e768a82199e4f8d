// tambril against the literal step loop on seeded random inputs: the same
// answer or the same run-time error (and from the same call level), every
// time, also for runs that go on until the step counter wraps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "literal_reference.h"
#include "program_run.h"
#include "random_input.h"
#include "run_outcome.h"

namespace {

std::string expected_from(const literal::Outcome& outcome) {
  if (outcome.error == 0) return run_outcome::answer(outcome.answer);
  return outcome.in_sum ? run_outcome::error_in_sum(outcome.error) : run_outcome::error_in_main(outcome.error);
}

// Runs both on `input`; false (after reporting) on a mismatch.
bool agree(const std::string& input, const literal::Outcome& reference, std::uint64_t seed) {
  const auto task = test_support::run_task(TAMBRIL_PROGRAM, "TAMBRIL.DAT", input, "TAMBRIL.SOL");
  const std::string seen = run_outcome::describe(task);
  const std::string expected = expected_from(reference);
  if (seen == expected) return true;
  ADD_FAILURE() << "seed " << seed << ": tambril gave \"" << seen << "\", the literal loop \"" << expected
                << "\" after " << reference.steps << " steps\ninput:\n"
                << input;
  return false;
}

TEST(TambrilLiteral, SmallLenientInputs) {
  int wrapped = 0;
  for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
    const std::string input = random_input::lenient_task(seed);
    const literal::Outcome reference = literal::run(input);
    ASSERT_FALSE(reference.gave_up) << "seed " << seed;
    wrapped += reference.steps > 65536;
    if (!agree(input, reference, seed)) return;
  }
  // The generator must keep producing runs that need the wrap.
  EXPECT_GE(wrapped, 50);
}

TEST(TambrilLiteral, CountsNearTheTopOfSum) {
  int compared = 0;
  for (std::uint64_t seed = 1; compared < 60 && seed <= 1000; ++seed) {
    const std::string input = random_input::heavy_task(seed);
    // 260 vertices make a literal step dear: only runs that end by step 5.
    const literal::Outcome reference = literal::run(input, 5);
    if (reference.gave_up) continue;
    ++compared;
    if (!agree(input, reference, seed)) return;
  }
  EXPECT_EQ(compared, 60);
}

// Whatever the bytes, the run ends with an answer or a well-formed report.
TEST(TambrilLiteral, ArbitraryBytesEndCleanly) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const std::string input = random_input::garbage(seed);
    const auto task = test_support::run_task(TAMBRIL_PROGRAM, "TAMBRIL.DAT", input, "TAMBRIL.SOL");
    const std::string seen = run_outcome::describe(task);
    ASSERT_EQ(seen.find("unexpected"), std::string::npos) << "seed " << seed << ": " << seen << "\ninput:\n"
                                                           << input;
  }
}

}  // namespace
