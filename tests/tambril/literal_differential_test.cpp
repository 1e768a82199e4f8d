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

// The reading rules beyond plain decimal numbers and line feeds, in the
// program and in the reference alike.
TEST(TambrilLiteral, EveryReadingRuleAlike) {
  using namespace std::string_literals;  // the bytes after a code 0 too
  const std::string zeros(300, '0');
  const std::string cases[] = {
      "$3\n1 0 %1\n&2\n1 0x2\n+2 0X3\n",  // base prefixes and a sign
      "3\r\n1 0 0\r\n2\r\n1 2 9\r\n2 3\r\n",  // CR LF line ends, text after an edge
      "3\r1 0 0\r2\r1 2\r2 3\r",            // CR line ends
      "3\n1\x01\x1f" "0 0\x0b\n2\n1\0" "2\n2 3\n"s,  // other codes up to 32 separate
      "3\n1 0 0\n2\n1 2\x1a\n2 3\n",       // code 26 ends the data: the second edge is 0 0
      "3\n1 0 0\n1\n1 2\x1a",                // code 26 right after the last number
      "2\n" + zeros + "1 0\n0\n",             // 300 zeros and a 1: two tokens, 0 and 1
      "3\n1 0 0\n" + zeros + "1\n1 2\n",      // M is the first 255 zeros: no edges
      "3\n1 0 0\n-$1\n",                     // M of -1 in hexadecimal
      "2\n1 0\n$FFFFFFFF\n",                 // M of -1 read as 32 bits
      "2\n1 0\n1\n$10000 1\n",              // 65536: out of range
      "2\n1 0\n1\n$100000000 1\n",          // beyond 32 bits: malformed
      "2\n1 0\n1\n0x 1\n",                  // a prefix alone
      "2\n%2 0\n0\n",                        // not a binary digit
      "2\n-0 0\n0\n",                        // no sign for an unsigned number
  };
  for (const std::string& input : cases) {
    if (!agree(input, literal::run(input), 0)) return;
  }
}

// Skipping round a repeated cycle of marks ends the loop where stepping on
// does, with the same answer or error.
TEST(TambrilLiteral, SkippingRepeatsEndsAlike) {
  int wrapped = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const std::string input = random_input::lenient_task(seed);
    const literal::Outcome stepped = literal::run(input);
    const literal::Outcome skipped = literal::run(input, 1u << 20, true);
    ASSERT_EQ(expected_from(skipped), expected_from(stepped)) << "seed " << seed << "\ninput:\n" << input;
    ASSERT_EQ(skipped.steps, stepped.steps) << "seed " << seed << "\ninput:\n" << input;
    wrapped += stepped.steps > 65536;
  }
  EXPECT_GE(wrapped, 20);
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
