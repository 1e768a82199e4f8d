// A run of tambril reduced to one line that tests compare: "answer 3", or
// "error 201 in the main program", or "error 201 in SUM".
//
// The line is only formed when the run left everything else as it should:
// after a normal end, exit status 0, nothing on standard output or standard
// error, and TAMBRIL.SOL holding the digits alone; after a run-time error, a
// well-formed report on standard output (CR LF line ends, 8 upper-case
// hexadecimal digits per location, the first location repeated on line 2,
// one location line per call level, an empty last line), nothing on standard
// error, exit status the number modulo 256, and no TAMBRIL.SOL. Anything else
// is described as "unexpected: ..." with what was seen.
#pragma once

#include <optional>
#include <string>

#include "program_run.h"

namespace run_outcome {

struct Report {
  unsigned number;
  int call_levels;  // location lines after line 2: 1 in the main program, 2 in SUM
};

// The run-time error report, or nothing when `text` is not one.
std::optional<Report> parse_report(const std::string& text);

std::string describe(const test_support::TaskRun& task);

// The same line for an expected outcome.
std::string answer(unsigned value);
std::string error_in_main(unsigned number);
std::string error_in_sum(unsigned number);

}  // namespace run_outcome
