// Fuzzes the whole solver: each input is a tambril.dat, run by the built
// program in a fresh directory (it ends its process, so it runs as a child).
// Allowed outcomes: the answer ("digits" CR LF, nothing on the standard
// channels, status 0), or one assertion report of the rule table with an
// empty tambril.sol and an abnormal end by SIGABRT. Anything else aborts.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assertion_table.h"
#include "program_run.h"

namespace {

[[noreturn]] void fail(const std::string& what, const test_support::TaskRun& task) {
  std::fprintf(stderr, "solution: %s\nstatus %d signal %d\nstderr: %s\n", what.c_str(), task.run.exit_status,
               task.run.signal, task.run.standard_error.c_str());
  std::abort();
}

bool is_answer(const std::string& text) {
  if (text.size() < 3 || text.compare(text.size() - 2, 2, "\r\n") != 0) return false;
  const std::string digits = text.substr(0, text.size() - 2);
  if (digits.size() > 1 && digits[0] == '0') return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return digits.size() <= 4 && std::stoi(digits) <= 2000;
}

bool is_assertion_report(const std::string& text) {
  for (const auto& row : solution::kAssertionTable) {
    const std::string expected = std::string("Assertion failed: ") + row.expression + ", file " +
                                 solution::kSourceName + ", line " + std::to_string(row.line) + "\n";
    if (text == expected) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto task = test_support::run_task(SOLUTION_PROGRAM, "tambril.dat", input, "tambril.sol");
  if (!task.run.standard_output.empty()) fail("wrote on standard output", task);
  if (!task.output) fail("left no tambril.sol", task);
  if (task.run.exited && task.run.exit_status == 0) {
    if (!task.run.standard_error.empty() || !is_answer(*task.output)) fail("bad answer: " + *task.output, task);
  } else if (!task.run.exited && task.run.signal == SIGABRT) {
    if (!is_assertion_report(task.run.standard_error)) fail("not an assertion report", task);
    if (!task.output->empty()) fail("wrote tambril.sol before failing", task);
  } else {
    fail("ended neither with an answer nor with an assertion report", task);
  }
  return 0;
}
