// The two ends of the process, seen from outside: the run-time error report
// on standard output (lines, CR LF, code locations), nothing on standard
// error, the exit status, and what a normal end leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "runtime_error.h"

namespace {

using test_support::RunResult;
using test_support::ScratchDir;

struct ProbeRun {
  RunResult run;
  std::string main_return, nested_return, base;  // from probe.where
  std::optional<std::string> output;             // OUT.SOL, when present
};

ProbeRun run_probe(const std::string& which) {
  ScratchDir dir;
  dir.write("probe.case", which);
  ProbeRun probe;
  probe.run = test_support::run_program(REPORT_PROBE, dir);
  probe.output = dir.read("OUT.SOL");
  std::istringstream where(dir.read("probe.where").value_or(""));
  std::string label, hex;
  while (where >> label >> hex) {
    if (label == "main") probe.main_return = hex;
    if (label == "nested") probe.nested_return = hex;
    if (label == "base") probe.base = hex;
  }
  return probe;
}

struct Report {
  bool well_formed = false;
  unsigned number = 0;
  std::string at;                   // the location of lines 1 and 2
  std::vector<std::string> levels;  // one location per call level
};

// Checks the form strictly: every line ended by CR LF, 8 upper-case
// hexadecimal digits, the same location on the first two lines, an empty
// last line, nothing else.
Report parse_report(const std::string& text) {
  static const std::regex shape(
      "Runtime error ([0-9]+) at \\$([0-9A-F]{8})\r\n"
      "  \\$([0-9A-F]{8})\r\n"
      "((?:  \\$[0-9A-F]{8}\r\n)*)"
      "\r\n");
  Report report;
  std::smatch parts;
  if (!std::regex_match(text, parts, shape) || parts[2] != parts[3]) return report;
  report.well_formed = true;
  report.number = static_cast<unsigned>(std::stoul(parts[1]));
  report.at = parts[2];
  const std::string levels = parts[4];
  for (std::size_t i = 0; i < levels.size(); i += 13) report.levels.push_back(levels.substr(i + 3, 8));
  return report;
}

// A code location relative to the program's own code, so that it can be
// compared between runs loaded at different addresses.
std::uint32_t offset(const std::string& location, const std::string& base) {
  return static_cast<std::uint32_t>(std::stoul(location, nullptr, 16) - std::stoul(base, nullptr, 16));
}

TEST(RuntimeReport, FailureInTheMainProgramHasFourLines) {
  const ProbeRun probe = run_probe("missing-input");
  ASSERT_TRUE(probe.run.exited);
  EXPECT_EQ(probe.run.exit_status, 2);
  EXPECT_EQ(probe.run.standard_error, "");
  const Report report = parse_report(probe.run.standard_output);
  ASSERT_TRUE(report.well_formed) << probe.run.standard_output;
  EXPECT_EQ(probe.run.standard_output, "Runtime error 2 at $" + report.at + "\r\n  $" + report.at + "\r\n  $" +
                                           probe.main_return + "\r\n\r\n");
}

TEST(RuntimeReport, FailureInANestedRoutineHasFiveLines) {
  const ProbeRun probe = run_probe("range-nested");
  ASSERT_TRUE(probe.run.exited);
  EXPECT_EQ(probe.run.exit_status, 201);
  EXPECT_EQ(probe.run.standard_error, "");
  const Report report = parse_report(probe.run.standard_output);
  ASSERT_TRUE(report.well_formed) << probe.run.standard_output;
  EXPECT_EQ(report.number, 201u);
  EXPECT_EQ(report.levels, (std::vector<std::string>{probe.nested_return, probe.main_return}));
}

TEST(RuntimeReport, NumberAbove255ShownWholeExitStatusModulo256) {
  const ProbeRun probe = run_probe("error-300");
  ASSERT_TRUE(probe.run.exited);
  EXPECT_EQ(probe.run.exit_status, 300 % 256);
  EXPECT_EQ(probe.run.standard_error, "");
  const Report report = parse_report(probe.run.standard_output);
  ASSERT_TRUE(report.well_formed) << probe.run.standard_output;
  EXPECT_EQ(report.number, 300u);
  EXPECT_EQ(report.levels, std::vector<std::string>{probe.main_return});
}

// The location names the failing check: the same check gives the same
// location in every run, different checks give different ones.
TEST(RuntimeReport, LocationBelongsToTheFailingCheck) {
  const char* sites[] = {"missing-input", "error-300", "range-main", "range-nested"};
  std::vector<std::uint32_t> offsets;
  for (const char* site : sites) {
    const ProbeRun probe = run_probe(site);
    const Report report = parse_report(probe.run.standard_output);
    ASSERT_TRUE(report.well_formed) << site << ": " << probe.run.standard_output;
    offsets.push_back(offset(report.at, probe.base));
  }
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    for (std::size_t k = i + 1; k < offsets.size(); ++k) {
      EXPECT_NE(offsets[i], offsets[k]) << sites[i] << " and " << sites[k];
    }
  }
  const ProbeRun again = run_probe("missing-input");
  EXPECT_EQ(offset(parse_report(again.run.standard_output).at, again.base), offsets[0]);
}

TEST(RuntimeReport, UnwritableStandardOutputLosesOnlyTheReport) {
  for (const char* which : {"report-lost", "report-to-closed-pipe"}) {
    const ProbeRun probe = run_probe(which);
    ASSERT_TRUE(probe.run.exited) << which << ": ended by signal " << probe.run.signal;
    EXPECT_EQ(probe.run.exit_status, 201) << which;
    EXPECT_EQ(probe.run.standard_output, "") << which;
    EXPECT_EQ(probe.run.standard_error, "") << which;
  }
}

TEST(NormalEnd, WritesNothingAndExitsZero) {
  const ProbeRun probe = run_probe("normal");
  ASSERT_TRUE(probe.run.exited);
  EXPECT_EQ(probe.run.exit_status, 0);
  EXPECT_EQ(probe.run.standard_output, "");
  EXPECT_EQ(probe.run.standard_error, "");
  EXPECT_EQ(probe.output, "17");
}

TEST(NormalEnd, FileLeftOpenKeepsItsOutputUnwritten) {
  const ProbeRun probe = run_probe("left-open");
  ASSERT_TRUE(probe.run.exited);
  EXPECT_EQ(probe.run.exit_status, 0);
  EXPECT_EQ(probe.run.standard_output, "");
  EXPECT_EQ(probe.output, "");
}

TEST(Hexstr, EightUpperCaseDigitsOfTheLow32Bits) {
  const struct {
    std::uintptr_t x;
    const char* text;
  } cases[] = {
      {0, "00000000"},
      {0xABCDEF, "00ABCDEF"},
      {0xFFFFFFFF, "FFFFFFFF"},
      {static_cast<std::uintptr_t>(0x123456789ABCDEF0ull), "9ABCDEF0"},
  };
  for (const auto& c : cases) {
    char text[9];
    HEXSTR(c.x, text);
    EXPECT_STREQ(text, c.text);
  }
}

}  // namespace
