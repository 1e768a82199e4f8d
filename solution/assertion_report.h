// Failing an input rule: the report on standard error, then an abnormal end.
//
// The report is one line, "Assertion failed: EXPR, file A:\Solution, line N",
// written unbuffered in a single write; then abort() ends the process with
// SIGABRT (on Windows, with the C run-time's exit status 3). Nothing else is
// written anywhere, so the task output file that Init created stays empty.
// Check is active in every build (it is not <cassert>).
#pragma once

#include "assertion_table.h"

namespace solution {

[[noreturn]] void AssertionFailed(Assertion row);

inline void Check(bool holds, Assertion row) {
  if (!holds) AssertionFailed(row);
}

}  // namespace solution
