/*
 * Judges one finished solver run against two exact outcomes. RunSolution gives a TaskRun, and
 * Answered or FailedAt compares its ending, both streams and the output file in full, so one stray
 * byte spoils the match. On a mismatch Describe spells out what was seen. The expected report goes
 * from the rule table through ExpectedExpression and ReportLine to ErrorLine, which adds the
 * platform's line end.
 */
#include "solution_run.h"

#include <csignal>
#include <utility>

namespace solution_test {
namespace {

// Written out here on purpose, so that a slip in the solver's table shows.
constexpr std::pair<int, const char*> kExpectedRules[] = {
    {60, "(n>=1)&&(n<=2000)"},
    {62, "scanf(\"%d\",b+i)==1"},
    {63, "(b[i]==0)||(b[i]==1)"},
    {66, "(m>=0)&&(m<=200000)"},
    {70, "scanf(\"%d %d\",&x,&y)==2"},
    {71, "(x>=1)&&(x<=n)"},
    {72, "(y>=1)&&(y<=n)"},
    {73, "x!=y"},
    {74, "(!used[x][y]) && (!used[y][x])"},
    {88, "scanf(\"%d\",&x)==EOF"},
};

// Keeps printable ASCII and turns other bytes into \x and two hex digits, so that line ends show
// in a failure message: CR LF becomes \x0d\x0a.
std::string Shown(const std::string& bytes) {
  std::string shown;
  // Unsigned, since a byte from 0x80 up could be negative as a plain char, and c >> 4 would then
  // index before kHex.
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
    }
  }
  return shown;
}

std::string Describe(const test_support::TaskRun& task) {
  std::string text = task.run.exited ? "exited with status " + std::to_string(task.run.exit_status)
                                     : "ended by signal " + std::to_string(task.run.signal);
  text += "; stdout \"" + Shown(task.run.standard_output) + "\"; stderr \"" + Shown(task.run.standard_error) + "\"; ";
  text += task.output ? "tambril.sol \"" + Shown(*task.output) + "\"" : "no tambril.sol";
  return text;
}

}  // namespace

test_support::TaskRun RunSolution(const std::string& input) {
  return test_support::run_task(SOLUTION_PROGRAM, "tambril.dat", input, "tambril.sol");
}

const char* ExpectedExpression(int line) {
  for (const auto& [rule_line, expression] : kExpectedRules) {
    if (rule_line == line) return expression;
  }
  return nullptr;
}

std::string ReportLine(int line) {
  const char* expression = ExpectedExpression(line);
  // A line without a rule has a null expression, which must not be added to a std::string, so "?"
  // takes its place.
  return ErrorLine(std::string("Assertion failed: ") + (expression != nullptr ? expression : "?") +
                   ", file A:\\Solution, line " + std::to_string(line));
}

std::string ErrorLine(const std::string& text) {
  return text + (test_support::is_windows_program(SOLUTION_PROGRAM) ? "\r\n" : "\n");
}

bool EndedAbnormally(const test_support::RunResult& run) {
  // abort() of the Windows C run-time ends the process with status 3.
  if (test_support::is_windows_program(SOLUTION_PROGRAM)) return run.exited && run.exit_status == 3;
  return !run.exited && run.signal == SIGABRT;
}

::testing::AssertionResult Answered(const test_support::TaskRun& task, long long answer) {
  // CR LF on every platform, unlike ErrorLine, whose line end follows the solver's platform.
  const std::string expected = std::to_string(answer) + "\r\n";
  if (task.run.exited && task.run.exit_status == 0 && task.run.standard_output.empty() &&
      task.run.standard_error.empty() && task.output == expected) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected the answer " << answer << "; got: " << Describe(task);
}

::testing::AssertionResult FailedAt(const test_support::TaskRun& task, int line) {
  // A missing output file holds no value and so differs from the empty string: the file must exist
  // to match.
  if (EndedAbnormally(task.run) && task.run.standard_error == ReportLine(line) &&
      task.run.standard_output.empty() && task.output == std::string()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected the report for line " << line << "; got: " << Describe(task);
}

}  // namespace solution_test
