// Running the validating solver end to end, and what its two outcomes look like.
//
// Answered: exit status 0, nothing on standard output or standard error, and
// the task output file holds exactly the decimal answer and CR LF.
// FailedAt: the process ended abnormally, standard error holds exactly the one
// report line for that source line, standard output is empty, and the task
// output file exists and is empty.
//
// The Windows solver (run under wine) ends abnormally with exit status 3, not
// by SIGABRT, and its standard error is in the C run-time's text mode, so
// each line there ends with CR LF.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

namespace solution_test {

// The solver on `input`, written as "tambril.dat" into a fresh directory.
test_support::TaskRun RunSolution(const std::string& input);

// The report line of a failed rule, built from the expected expression texts
// kept in these tests (not from the solver's own table).
std::string ReportLine(int line);

// `text` as a line on the solver's standard error, with its line end.
std::string ErrorLine(const std::string& text);

// Whether the run ended the way a failed rule ends it.
bool EndedAbnormally(const test_support::RunResult& run);

::testing::AssertionResult Answered(const test_support::TaskRun& task, long long answer);
::testing::AssertionResult FailedAt(const test_support::TaskRun& task, int line);

// The expression text that the report for `line` must carry.
const char* ExpectedExpression(int line);

}  // namespace solution_test
