#!/usr/bin/env python3
"""Checks check-tests' input rows on fixed runs (workbench.testset.verdicts):
each way a solver's run reads as its verdict, the expected-answer check,
whether a row shows a problem, and a row's JSON with its keys in the
report's order.

  rows_test.py SOURCE_DIR
"""

import os
import signal
import sys
import tempfile

source = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(source, "tools"))
sys.dont_write_bytecode = True

from workbench.solvers import SolverRun  # noqa: E402
from workbench.testset.verdicts import (Row, SolutionResult, TambrilResult, expected_verdict,  # noqa: E402
                                        solver_verdict)
from workbench.verdict import Agreement  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(program, **facts):
    measured = dict(seconds=0.123456, cpu_seconds=0.01, kib=2048)
    return SolverRun(program, **{"status": 0, "wall_text": "60 s", **measured, **facts})


ABORTED = dict(status=None, signal=signal.SIGABRT, assertion_line=b"Assertion failed: x!=y, file A:\\Solution, line 73",
               assertion_number=73, assertion_expression=b"x!=y")
VERDICTS = [  # the run, its verdict, its text, the solver's own fields
    (run("solution", written=b"3\r\n", answer=3), "answer", "3", {"answer": 3}),
    (run("solution", **ABORTED), "rejected", "line 73: x!=y", {"line": 73, "expression": "x!=y"}),
    (run("solution", **ABORTED, timed_out=True), "failed", "timed out (stopped after 60 s)", {}),
    (run("solution", start_error="No such file"), "failed", "cannot start: No such file", {}),
    (run("solution", status=None, signal=signal.SIGSEGV), "failed", "crashed (SIGSEGV)", {}),
    (run("solution", status=3, stderr=b"\n  out of memory \nmore\n"), "failed", "failed (status 3): out of memory", {}),
    (run("solution", status=3), "failed", "failed (status 3)", {}),
    (run("solution"), "failed", "no answer written", {}),
    (run("solution", written=b"3\n"), "failed", "malformed answer 3\\n", {}),
    (run("tambril", written=b"0", answer=0), "answer", "0", {"answer": 0}),
    (run("tambril", status=201, error=201), "error", "error 201 (out of range)", {"error": 201, "cause": "out of range"}),
    (run("tambril", status=0, error=5), "error", "error 5 (access denied)", {"error": 5, "cause": "access denied"}),
    (run("tambril", status=201, error=201, timed_out=True), "failed", "timed out (stopped after 60 s)", {}),
    (run("tambril", status=7), "failed", "failed (status 7, no error report)", {}),
    (run("tambril", status=None, signal=signal.SIGKILL), "failed", "crashed (SIGKILL)", {}),
]
for given, verdict, text, own in VERDICTS:
    got = solver_verdict(given)
    kind = SolutionResult if given.program == "solution" else TambrilResult
    wanted = kind(verdict, text, seconds=0.1235, cpu_seconds=0.01, max_rss_kib=2048, **own)
    check(got == wanted, f"{given.program} {text}: {got}")

work = tempfile.mkdtemp(prefix="rows-test.")
answer = lambda name, content: (open(os.path.join(work, name), "wb").write(content), os.path.join(work, name))[1]
os.mkdir(os.path.join(work, "folder.sol"))
three, rejected = solver_verdict(run("solution", written=b"3\r\n", answer=3)), solver_verdict(run("solution", **ABORTED))
EXPECTED = [  # the answer file, solution's verdict, meant invalid, (status, value, text)
    (None, three, False, ("none", None, "-")),
    (answer("a.sol", b" 3\r\n"), three, False, ("match", 3, "yes")),
    (answer("b.ans", b"-4"), three, False, ("mismatch", -4, "NO, expects -4")),
    (answer("c.out", b"3 4\n"), three, False, ("no number", None, "no number in c.out")),
    (answer("d.sol", b"3" + b" " * 4096), three, False, ("no number", None, "no number in d.sol")),
    (answer("e.sol", b"3"), rejected, False, ("mismatch", 3, "NO, expects 3")),
    (os.path.join(work, "folder.sol"), three, False, ("unreadable", None, "unreadable folder.sol: Is a directory")),
    (None, rejected, True, ("refused", None, "yes, invalid")),
    (None, three, True, ("not refused", None, "NO, expects invalid")),
]
for path, solution, invalid, wanted in EXPECTED:
    got = expected_verdict(path, solution, invalid)
    check((got.status, got.value, got.text) == wanted and got.file == path, f"{path} {wanted}: {got}")

tambril = lambda verdict, text, answer=None: TambrilResult(verdict, text, answer)
row = lambda solution, tambril, expected, agreement: Row("x.dat", "x.dat", solution, tambril, expected, agreement)
PROBLEMS = [  # solution, tambril, expected, agreement, a problem
    (three, tambril("answer", "3", 3), expected_verdict(None, three), Agreement.AGREE, False),
    (three, tambril("answer", "1", 1), expected_verdict(None, three), Agreement.KNOWN_DIFFERENCE, False),
    (three, tambril("answer", "0", 0), expected_verdict(None, three), Agreement.ONE_LINE_READING, False),
    (three, tambril("answer", "2", 2), expected_verdict(None, three), Agreement.DIFFER, True),
    (three, tambril("answer", "3", 3), expected_verdict(os.path.join(work, "b.ans"), three), Agreement.AGREE, True),
    (rejected, tambril("error", "error 106"), expected_verdict(None, rejected), Agreement.NOT_APPLICABLE, True),
    (rejected, tambril("error", "error 106"), expected_verdict(None, rejected, True), Agreement.NOT_APPLICABLE, False),
    (three, tambril("answer", "3", 3), expected_verdict(None, three, True), Agreement.AGREE, True),
]
for solution, other, expected, agreement, problem in PROBLEMS:
    check(row(solution, other, expected, agreement).problem is problem,
          f"{solution.text}, {other.text}, {expected.text}, {agreement}: a problem is {not problem}")

# The JSON keeps the report's order of keys: the solver's own between its
# answer and its text, and an answer file's value before its status; the
# printed name and the explainer's note stay out.
checked = Row("x.dat", "./x.dat", three, TambrilResult("answer", "3", 3, 0.01, None, 900),
              expected_verdict(os.path.join(work, "a.sol"), three), Agreement.AGREE, ["n_min"], 2, {"graph": {}},
              "a note")
doc = checked.to_json()
check(list(doc) == ["file", "solution", "tambril", "expected", "agreement", "problem", "features", "answer_first_at",
                    "explain"], f"a row's keys: {list(doc)}")
check(list(doc["solution"].items()) == [("verdict", "answer"), ("answer", 3), ("line", None), ("expression", None),
                                        ("text", "3"), ("seconds", 0.1235), ("cpu_seconds", 0.01),
                                        ("max_rss_kib", 2048)], f"solution's part: {doc['solution']}")
check(list(doc["tambril"].items()) == [("verdict", "answer"), ("answer", 3), ("error", None), ("cause", None),
                                       ("text", "3"), ("seconds", 0.01), ("cpu_seconds", None), ("max_rss_kib", 900)],
      f"tambril's part: {doc['tambril']}")
check(list(doc["expected"].items()) == [("file", os.path.join(work, "a.sol")), ("value", 3), ("status", "match"),
                                        ("text", "yes")], f"an answer file's check: {doc['expected']}")
check((doc["agreement"], doc["problem"], doc["features"], doc["answer_first_at"], doc["explain"])
      == ("agree", False, ["n_min"], 2, {"graph": {}}), f"the row's own values: {doc}")
check(list(expected_verdict(None, rejected, True).to_json().items())
      == [("file", None), ("status", "refused"), ("value", None), ("text", "yes, invalid")],
      "a check without an answer file")

for name in os.listdir(work):
    path = os.path.join(work, name)
    os.rmdir(path) if os.path.isdir(path) else os.unlink(path)
os.rmdir(work)
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
print(f"rows test: {'FAILED' if failures else 'passed'}")
sys.exit(1 if failures else 0)
