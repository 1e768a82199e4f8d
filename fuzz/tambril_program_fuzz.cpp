// Fuzzes the whole simulating solver: each input is a TAMBRIL.DAT, run by the
// built program in a fresh directory (it ends its process, so it runs as a
// child). Allowed outcomes: the answer's digits alone in TAMBRIL.SOL with
// nothing on the standard channels and status 0, or a run-time error report
// of 106 or 201 (the only ones a readable file can cause) in its exact shape,
// status the number modulo 256, nothing on standard error and no TAMBRIL.SOL.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "program_run.h"

namespace {

[[noreturn]] void fail(const std::string& what, const test_support::TaskRun& task) {
  std::fprintf(stderr, "tambril: %s\nstatus %d signal %d\nstdout: %s\n", what.c_str(), task.run.exit_status,
               task.run.signal, task.run.standard_output.c_str());
  std::abort();
}

bool is_digits(const std::string& text) {
  if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return std::stol(text) <= 65535;
}

const std::regex& report_shape() {
  static const std::regex shape(
      "Runtime error (106|201) at \\$([0-9A-F]{8})\r\n"
      "  \\$\\2\r\n"
      "(  \\$[0-9A-F]{8}\r\n){1,2}"
      "\r\n");
  return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto task = test_support::run_task(TAMBRIL_PROGRAM, "TAMBRIL.DAT", input, "TAMBRIL.SOL");
  if (!task.run.standard_error.empty()) fail("wrote on standard error", task);
  if (!task.run.exited) fail("did not exit", task);
  if (task.run.exit_status == 0) {
    if (!task.run.standard_output.empty()) fail("wrote on standard output", task);
    if (!task.output || !is_digits(*task.output)) fail("bad answer", task);
    return 0;
  }
  std::smatch match;
  if (!std::regex_match(task.run.standard_output, match, report_shape())) fail("not a run-time error report", task);
  if (std::stoi(match[1].str()) % 256 != task.run.exit_status) fail("status is not the number modulo 256", task);
  if (task.output) fail("left a TAMBRIL.SOL after an error", task);
  return 0;
}
