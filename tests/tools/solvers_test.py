#!/usr/bin/env python3
"""tools/workbench/solvers.py on the built solution and tambril: an answer,
an assertion report, a run-time error report and an input neither program
answers, each read both ways the tools run them (in a folder of the work
folder, and in a scratch folder of its own).
  solvers_test.py BUILD_DIR SOURCE_DIR"""

import os
import shutil
import signal
import sys
import tempfile

BUILD, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
sys.path.insert(0, os.path.join(SOURCE, "tools"))

from workbench import solvers  # noqa: E402
from workbench.limits import Limits  # noqa: E402

PATHS = {"solution": os.path.join(BUILD, "solution", "solution"),
         "tambril": os.path.join(BUILD, "tambril", "tambril")}
with open(os.path.join(SOURCE, "example", "tambril.dat"), "rb") as example:
    EXAMPLE = example.read()

# (program, input, status, signal, answer, written, assertion line number, run-time error)
CASES = [
    ("solution", EXAMPLE, 0, None, 3, b"3\r\n", None, None),
    ("tambril", EXAMPLE, 0, None, 3, b"3", None, None),
    ("solution", b"0\n", None, signal.SIGABRT, None, b"", 60, None),
    ("tambril", None, 2, None, None, None, None, 2),      # no tambril.dat at all
]


LIMITS = Limits.of_wall(60)


def run_both(program, data, work):
    """The two SolverRuns; data None runs the program with no tambril.dat."""
    if data is not None:
        yield solvers.run(program, PATHS[program], data, LIMITS, os.path.join(work, program))
        yield solvers.run(program, PATHS[program], data, LIMITS)
        return
    folder = os.path.join(work, "empty")
    os.mkdir(folder)
    yield solvers.run_in(program, PATHS[program], folder, LIMITS)


def main():
    failures = []
    work = tempfile.mkdtemp(prefix="solvers-test.")
    try:
        for program, data, status, signal_number, answer, written, line, error in CASES:
            for run in run_both(program, data, work):
                got = (run.program, run.status, run.signal, run.answer, run.written, run.assertion_number,
                       run.error)
                want = (program, status, signal_number, answer, written, line, error)
                if got != want:
                    failures.append(f"{program} on {data!r}: {got} instead of {want}")
                if line is not None and not (run.assertion_line.startswith(b"Assertion failed: ")
                                             and run.assertion_line.endswith(b", file A:\\Solution, line 60")):
                    failures.append(f"{program}: assertion line {run.assertion_line!r}")
                if error is not None and not (run.report.startswith(b"Runtime error 2 at $")
                                              and run.report.endswith(b"\r\n")):
                    failures.append(f"{program}: error report {run.report!r}")
        # What neither program writes for an answer is no answer, whatever the exit status.
        for program, text in (("solution", b"03\r\n"), ("solution", b"3\n"), ("solution", b"3"),
                              ("tambril", b"3\r\n"), ("tambril", b"03"), ("tambril", b"")):
            if solvers.interpret(program, 0, None, text).answer is not None:
                failures.append(f"{program} writing {text!r} read as an answer")
        if solvers.interpret("solution", 1, None, b"3\r\n").answer is not None:
            failures.append("an answer read from a failed run")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print(failure)
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
