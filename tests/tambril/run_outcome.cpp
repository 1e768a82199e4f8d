/*
 * Reduces a finished run to one comparable line. describe tries the normal end first, then the
 * error report, and falls back to seen, which quotes all that was observed. Expected lines come
 * from the same small functions, so both sides share one wording.
 */
#include "run_outcome.h"

#include <regex>

namespace run_outcome {

std::optional<Report> parse_report(const std::string& text) {
  static const std::regex kReport(
      "Runtime error ([0-9]+) at \\$([0-9A-F]{8})\r\n"
      "  \\$\\2\r\n"
      "((?:  \\$[0-9A-F]{8}\r\n)+)"
      "\r\n");
  std::smatch match;
  if (!std::regex_match(text, match, kReport)) return std::nullopt;
  const std::string levels = match[3].str();
  Report report{static_cast<unsigned>(std::stoul(match[1].str())), 0};
  // Each location line holds one line feed, so counting them gives the levels.
  for (char c : levels) report.call_levels += c == '\n';
  return report;
}

std::string answer(unsigned value) { return "answer " + std::to_string(value); }
std::string error_in_main(unsigned number) { return "error " + std::to_string(number) + " in the main program"; }
std::string error_in_sum(unsigned number) { return "error " + std::to_string(number) + " in SUM"; }

namespace {

std::string seen(const test_support::TaskRun& task) {
  const auto& run = task.run;
  std::string text = "unexpected: ";
  text += run.exited ? "exit status " + std::to_string(run.exit_status) : "signal " + std::to_string(run.signal);
  text += ", stdout \"" + run.standard_output + "\", stderr \"" + run.standard_error + "\", TAMBRIL.SOL ";
  text += task.output ? "\"" + *task.output + "\"" : "absent";
  return text;
}

// Accepts "0" but not "03" or a trailing line end; five digits are enough for 65535.
bool digits_alone(const std::string& text) {
  if (text.empty() || text.size() > 5 || (text[0] == '0' && text.size() > 1)) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string describe(const test_support::TaskRun& task) {
  const auto& run = task.run;
  if (!run.exited || !run.standard_error.empty()) return seen(task);
  if (run.exit_status == 0 && run.standard_output.empty() && task.output && digits_alone(*task.output)) {
    return answer(static_cast<unsigned>(std::stoul(*task.output)));
  }
  const auto report = parse_report(run.standard_output);
  // An output file beside a report counts as unexpected, even when the report is well formed.
  if (!report || task.output || run.exit_status != static_cast<int>(report->number & 255)) return seen(task);
  if (report->call_levels == 1) return error_in_main(report->number);
  if (report->call_levels == 2) return error_in_sum(report->number);
  return seen(task);
}

}  // namespace run_outcome
