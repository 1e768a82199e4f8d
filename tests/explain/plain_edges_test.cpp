// solution's reading takes runs of plainly written edges at once unless it
// keeps the table of pairs read; with the table it reads every number by
// itself. On files without a repeated pair the two must agree in every
// field, wherever a run is cut short: by the end of the file, by a byte
// that breaks the layout, or by an edge out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strict_reading.h"

namespace {

// 40 distinct pairs over 30 vertices, a cycle and some chords, with ends
// of 1 to 6 digits (leading zeros), so that the file's last bytes come in
// every phase of a run.
std::string PlainFile() {
  std::string text = "30\n";
  for (int v = 1; v <= 30; ++v) text += v % 3 == 0 ? "1 " : "0 ";
  text += "\n40\n";
  const std::vector<std::string> zeros = {"", "0", "", "000", "", "0000", "", ""};
  for (int i = 0; i < 40; ++i) {
    const int x = i % 30 + 1;
    const int y = i < 30 ? x % 30 + 1 : (x + 14) % 30 + 1;
    text += zeros[static_cast<std::size_t>(i) % zeros.size()] + std::to_string(x) + " " +
            zeros[static_cast<std::size_t>(i * 3) % zeros.size()] + std::to_string(y) + "\n";
  }
  return text;
}

// False (after reporting) when the two readings differ.
bool SameReadings(const std::string& text) {
  const explain::StrictVerdict runs = explain::ReadStrictly(text, explain::RepeatedPairs::kNotChecked);
  // Damage can make a pair repeat, which only the table reports.
  if (explain::HasRepeatedPair(runs.graph)) return true;
  const explain::StrictVerdict checked = explain::ReadStrictly(text, explain::RepeatedPairs::kChecked);
  const bool same = runs.accepted == checked.accepted && runs.rule_line == checked.rule_line &&
                    runs.input_line == checked.input_line && runs.detail == checked.detail &&
                    runs.same_for_tambril == checked.same_for_tambril && runs.graph.n == checked.graph.n &&
                    runs.graph.marks == checked.graph.marks && runs.graph.edges == checked.graph.edges;
  if (!same) {
    ADD_FAILURE() << "rule " << runs.rule_line << " line " << runs.input_line << " (" << runs.detail << "), checked: rule "
                  << checked.rule_line << " line " << checked.input_line << " (" << checked.detail << ")\ninput:\n" << text;
  }
  return same;
}

TEST(PlainEdgeRuns, EveryCutOfTheFile) {
  const std::string text = PlainFile();
  ASSERT_TRUE(explain::ReadStrictly(text).accepted);
  for (std::size_t length = 0; length <= text.size(); ++length) {
    if (!SameReadings(text.substr(0, length))) return;
  }
}

TEST(PlainEdgeRuns, EveryByteReplaced) {
  const std::string text = PlainFile();
  const std::string replacements = {' ', '\n', '\r', '\t', '0', '9', 'x', '-', '+', '\0', '\x1a'};
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (const char c : replacements) {
      std::string damaged = text;
      damaged[at] = c;
      if (!SameReadings(damaged)) return;
      damaged.insert(at, 1, c);
      if (!SameReadings(damaged)) return;
    }
  }
}

}  // namespace
