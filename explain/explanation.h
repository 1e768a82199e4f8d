// Everything the program says about one task file: both solvers' verdicts
// and, for a file both read, the graph, the steps and why the answers are
// what they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "components.h"
#include "lenient_reading.h"
#include "step_analysis.h"
#include "strict_reading.h"
#include "tambril_loop.h"

namespace explain {

// The counts that can give solution's answer, in the order it prefers them.
enum class Source { kInitial, kEven, kOdd };
const char* SourceName(Source source);

struct Explanation {
  std::string file;

  StrictVerdict solution;
  ComponentSummary components;  // when solution accepts
  StepAnalysis steps;           // when solution accepts: its graph's marked sets

  LenientLoad tambril_load;
  TambrilLoop tambril;          // when tambril loads without an error

  bool solution_answers() const { return solution.accepted; }
  bool tambril_answers() const { return tambril_load.error == 0 && tambril.end != LoopEnd::kTotalAbove65535; }
  bool both_answer() const { return solution_answers() && tambril_answers(); }
  bool tambril_loop_ran() const { return tambril_load.error == 0; }
  unsigned tambril_error() const { return tambril_load.error != 0 ? tambril_load.error : tambril_answers() ? 0 : kOutOfRange; }

  bool same_reading = false;        // both read the file, and tambril loaded the marks and edges solution read

  // With both answers:
  Source winner = Source::kInitial;
  std::vector<Source> tied;         // every count that equals the answer
  bool known_difference = false;    // tambril answers less only because it skips step 0
};

// `text` is the file's bytes, followed in memory by a 0 byte (as a
// std::string's are); `file` its name as given.
Explanation Explain(const std::string& file, std::string_view text);

}  // namespace explain
