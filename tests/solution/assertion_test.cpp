// Every input rule fails with its own report, at each bound that matters.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assertion_table.h"
#include "solution_run.h"

namespace solution_test {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Every pair of 70 vertices, vertex 1 marked: the pairs' bits lie on both
// sides of a 64-bit word. `extra` is one more edge line, or nothing.
std::string CompleteGraph70(const std::string& extra) {
  std::string text = "70\n1 " + Repeat("0 ", 69) + "\n" + std::to_string(70 * 69 / 2 + (extra.empty() ? 0 : 1)) + "\n";
  for (int x = 1; x <= 70; ++x) {
    for (int y = x + 1; y <= 70; ++y) text += std::to_string(y) + " " + std::to_string(x) + "\n";
  }
  return text + extra;
}

// Failing inputs by the source line that must be reported.
const std::map<int, std::vector<std::string>> kFailingInputs = {
    {60,
     {
         "",                   // empty file
         "  \n\t\n",           // white space only
         "0\n",                // one below the smallest count
         "2001\n",             // one above the largest
         "-1\n",               // negative
         "x\n",                // not a number
         "-\n",                // a sign alone
         "4294967297\n1\n0\n", // 2^32 + 1 would wrap to 1 if not saturated
         "18446744073709551617\n1\n0\n",  // and so would 2^64 + 1
         "99999999999999999999999999999999999999\n",
     }},
    {62,
     {
         "3\n1 0\n",     // the last mark missing at the end of the file
         "2\n1 x\n",     // a mark that is not a number
         "2\n1 -\n",     // a sign without digits
         "2\n1 + 1\n",   // a sign parted from its digits
     }},
    {63,
     {
         "1\n2\n0\n",           // one above 1
         "1\n-1\n0\n",          // one below 0
         "2\n0 +2\n0\n",        // a signed 2
         "1\n4294967297\n0\n",  // would wrap to 1
     }},
    {66,
     {
         "1\n0\n-1\n",          // one below 0
         "1\n0\n200001\n",      // one above the largest
         "1\n0\n4294967296\n",  // 2^32 would wrap to 0
     }},
    {70,
     {
         "2\n1 0\n2\n1 2\n",            // fewer edges than announced
         "2\n1 0\n1\n1\n",              // half an edge
         "2\n1 0\n1\n1 x\n",            // second end not a number
         "2\n1 0\n1\nx 1\n",            // first end not a number
         "2\n1 0\n1\n1 -\n",            // second end a sign alone
         "3\n1 0 0\n200000\n1 2\n",     // the largest count, one edge given
     }},
    {71,
     {
         "2\n1 0\n1\n0 1\n",             // one below 1
         "2\n1 0\n1\n3 1\n",             // one above n
         "2\n1 0\n1\n0 3\n",             // both ends out: the first is checked first
         "2\n1 0\n1\n-4294967295 1\n",   // would wrap to 1
     }},
    {72,
     {
         "2\n1 0\n1\n1 0\n",  // one below 1
         "2\n1 0\n1\n1 3\n",  // one above n
         "2\n1 0\n1\n2 2001\n",
     }},
    {73,
     {
         "2\n1 0\n1\n2 2\n",        // a loop
         "2\n1 0\n2\n1 2\n2 2\n",   // a loop after an edge at the same vertex
     }},
    {74,
     {
         "3\n0 0 0\n2\n1 2\n2 1\n",            // the same pair reversed
         "3\n0 0 0\n2\n1 2\n1 2\n",            // the same pair again
         "4\n1 0 0 1\n3\n1 2\n3 4\n2 1\n",     // a repeat later on
         CompleteGraph70("64 70\n"),           // a repeat among pairs across a 64-bit word
         "2000\n" + Repeat("1 ", 2000) + "\n2\n2000 1999\n1999 2000\n",
     }},
    {88,
     {
         "2\n1 0\n1\n1 2 7\n",     // a third number on an edge line
         "2\n1 0\n0\n1 2\n",       // more edges than announced
         "1\n0\n0\nx\n",           // a stray character
         "1\n0\n0\n-\n",           // a lone sign after the last edge
         "1\n0\n0\n+",             // the same without a line end
         "1\n1\n-\n",              // a sign in the place of the edge count
         "1\n1\n-",                // the same at the very end of the file
         "1\n1\nx\n",              // a non-number in the place of the edge count
         std::string("1\n0\n0\n\0", 7),  // a NUL byte
         "1\n0\n0\n\x1a",          // a Ctrl-Z, which is no end of file
     }},
};

// The solver's own table holds exactly the rules these tests expect.
TEST(SolutionRules, MatchesTheRules) {
  for (const solution::AssertionRow& row : solution::kAssertionTable) {
    const char* expected = ExpectedExpression(row.line);
    ASSERT_NE(expected, nullptr) << "unexpected line " << row.line;
    EXPECT_STREQ(row.expression, expected) << "line " << row.line;
  }
  EXPECT_STREQ(solution::kSourceName, "A:\\Solution");
}

TEST(SolutionRules, EveryRuleFailsWithItsReport) {
  for (const solution::AssertionRow& row : solution::kAssertionTable) {
    const auto cases = kFailingInputs.find(row.line);
    ASSERT_NE(cases, kFailingInputs.end()) << "no failing input for line " << row.line;
    for (const std::string& input : cases->second) {
      EXPECT_TRUE(FailedAt(RunSolution(input), row.line)) << "input: " << input.substr(0, 80);
    }
  }
}

// The valid neighbours of the failing inputs above, so that a bound that is
// too strict shows as well.
TEST(SolutionRules, BoundsThemselvesAreAccepted) {
  EXPECT_TRUE(Answered(RunSolution("2000\n" + Repeat("0 ", 2000) + "\n0\n"), 0));
  EXPECT_TRUE(Answered(RunSolution("1\n1\n0\n"), 1));
  EXPECT_TRUE(Answered(RunSolution("2\n1 0\n1\n2 1\n"), 1));
  EXPECT_TRUE(Answered(RunSolution(CompleteGraph70("")), 70));
  EXPECT_TRUE(Answered(RunSolution("2000\n" + Repeat("1 ", 2000) + "\n1\n2000 1999\n"), 2000));
}

}  // namespace
}  // namespace solution_test
