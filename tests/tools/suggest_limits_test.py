#!/usr/bin/env python3
"""Checks the arithmetic of check-tests --suggest-limits on fixed
measurements (workbench.judge.suggest_limits): the factor, the rounding
step, the margins on both sides, a run stopped at its limit, the sensitive
and the uncaught candidates, accepted runs that fail; the refusals of its
options; and the reading of a source's @EXPECTED_RESULTS@ with its rules.

  suggest_limits_test.py SOURCE_DIR
"""

import os
import sys
import tempfile
from decimal import Decimal
from types import SimpleNamespace

source = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(source, "tools"))
sys.dont_write_bytecode = True

from workbench.judge import expected_results  # noqa: E402
from workbench.check_tests import limit_options  # noqa: E402
from workbench.judge.suggest_limits import Rule, Settings, suggest  # noqa: E402
from workbench.judge.judging import JudgedRun  # noqa: E402
from workbench.verdict import Verdict  # noqa: E402
from workbench.errors import Usage  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(file, cpu, kib=1000, verdict="OK"):
    return {"file": file, "shown": file, "verdict": verdict, "detail": "", "cpu_seconds": cpu, "peak_kib": kib}


def candidate(label, role, runs):
    return {"label": label, "role": role, "runs": runs}


def settings(time=("2", "0.1", "1.5"), memory=("2", "8", "1.5")):
    return Settings(3, Rule(*map(Decimal, time)), Rule(*map(Decimal, memory)))


# ---------------------------------------------------------------- the limits themselves

ACCEPTED = [candidate("accepted/a", "accepted", [run("1.in", 0.010, 3000), run("2.in", 0.0375, 5000),
                                                 run("2.in", 0.030, 5100)]),
            candidate("accepted/b", "accepted", [run("1.in", 0.15, 2000)])]
LIMITS = [  # settings, the time limit, the memory limit (MiB), what the case shows
    (settings(), Decimal("0.3"), Decimal(16), "0.15 x 2 is 0.3 exactly, not 0.30000000000000004 rounded up"),
    (settings(time=("2", "1", "1.5")), Decimal(1), Decimal(16), "rounded up to whole seconds"),
    (settings(time=("3", "0.25", "1.5")), Decimal("0.5"), Decimal(16), "0.45 up to a multiple of 0.25"),
    (settings(memory=("1.5", "1", "1.5")), Decimal("0.3"), Decimal(8), "4.98 MiB x 1.5 = 7.47, up to 8"),
    (settings(memory=("3", "16", "1.5")), Decimal("0.3"), Decimal(16), "14.9 MiB up to a multiple of 16"),
]
for rules, time, memory, why in LIMITS:
    result = suggest(ACCEPTED, rules)
    check(result["time"]["limit"] == time, f"{why}: time limit {result['time']['limit']}, not {time}")
    check(result["memory"]["limit"] == memory, f"{why}: memory limit {result['memory']['limit']}, not {memory}")
    check(result["time"]["by"] == "accepted/b" and result["time"]["file"] == "1.in", f"{why}: {result['time']}")
    check(result["memory"]["by"] == "accepted/a" and result["memory"]["largest"] == Decimal("4.980469"),
          f"{why}: {result['memory']}")

# A run too fast to measure still gets a limit of one step.
result = suggest([candidate("accepted/a", "accepted", [run("1.in", 0.0)])], settings())
check(result["time"]["limit"] == Decimal("0.1"), f"a zero time gives {result['time']['limit']}")

# Each candidate's slowest input and the spread of its runs there.
result = suggest(ACCEPTED, settings())
slowest = result["candidates"][0]["slowest"]
check((slowest["file"], slowest["min"], slowest["median"], slowest["max"], slowest["runs"]) ==
      ("2.in", 0.030, 0.03375, 0.0375, 2), f"spread of accepted/a: {slowest}")
check(result["candidates"][0]["largest"] == {"file": "2.in", "shown": "2.in", "peak_kib": 5100},
      f"largest of accepted/a: {result['candidates'][0]['largest']}")

# ---------------------------------------------------------------- the margins

# Time limit 0.3 s, margins 0.2 and 0.45 s; memory limit 16 MiB, margins 10.67 and 24 MiB.
STANDINGS = [  # the candidate, (time status, memory status)
    (candidate("tle/over", "too_slow", [run("1.in", 0.01), run("2.in", 0.46, 900)]), ("over", None)),
    (candidate("tle/stopped", "too_slow", [run("1.in", None, None, "TIME LIMIT")]), ("over", None)),
    (candidate("tle/near", "too_slow", [run("1.in", 0.31), run("2.in", 0.44)]), ("sensitive", None)),
    (candidate("tle/fast", "too_slow", [run("1.in", 0.3), run("2.in", 0.1)]), ("not over", None)),
    (candidate("mle/over", "too_big", [run("1.in", 0.2, 24 * 1024)]), (None, "over")),
    (candidate("mle/stopped", "too_big", [run("1.in", 0.2, 900, "MEMORY LIMIT")]), (None, "over")),
    (candidate("mle/near", "too_big", [run("1.in", 0.2, 17 * 1024)]), (None, "sensitive")),
    (candidate("mle/small", "too_big", [run("1.in", 0.2, 16 * 1024)]), (None, "not over")),
]
result = suggest(ACCEPTED + [entry for entry, _ in STANDINGS], settings())
for (entry, wanted), standing in zip(STANDINGS, result["candidates"][2:]):
    got = (standing["time"]["status"], standing["memory"]["status"])
    check(got == wanted, f"{entry['label']} stands {got}, not {wanted}")
check(result["candidates"][3]["time"]["value"] == Decimal("0.45") and result["candidates"][3]["time"]["stopped"],
      f"a stopped run counts as the limit it ran under: {result['candidates'][3]['time']}")
check([c["time"]["status"] for c in result["candidates"][:2]] == ["under", "under"], "accepted not under")
check(result["sensitive"] == [("tle/near", "time"), ("mle/near", "memory")], f"sensitive: {result['sensitive']}")
check(result["failures"] == ["tle/fast never goes over the proposed time limit (0.3 s): the set does not catch it",
                             "mle/small never goes over the proposed memory limit (16 MiB): the set does not "
                             "catch it"], f"failures: {result['failures']}")

# A factor below the margin leaves the slowest accepted candidate inside them.
result = suggest(ACCEPTED, settings(time=("1.2", "0.01", "1.5")))
check(result["time"]["limit"] == Decimal("0.18") and result["candidates"][1]["time"]["status"] == "sensitive"
      and result["candidates"][0]["time"]["status"] == "under", f"factor 1.2: {result['candidates']}")
check(result["sensitive"] == [("accepted/b", "time")] and not result["failures"], f"factor 1.2: {result}")

# With a factor under the margin, the rounding step decides: a run of more than
# two steps is within a step of its limit, so inside the margin; a run of one
# step or so is rounded up past it.
STEPS = [  # the slowest accepted run (CPU s), --time-factor, --time-round, the limit, its standing
    (0.2, "1", "0.001", "0.2", "sensitive"),
    (0.0021, "1", "0.001", "0.003", "sensitive"),
    (0.0011, "1", "0.001", "0.002", "under"),
    (0.15, "1.4", "0.1", "0.3", "under"),
    (0.15, "1.4", "0.01", "0.21", "sensitive"),
]
for cpu, factor, step, limit, standing in STEPS:
    result = suggest([candidate("accepted/a", "accepted", [run("1.in", cpu)])], settings(time=(factor, step, "1.5")))
    got = (result["time"]["limit"], result["candidates"][0]["time"]["status"])
    check(got == (Decimal(limit), standing), f"{cpu} s x {factor}, rounded to {step}: {got}, not {limit} {standing}")

# Accepted runs that fail, or one that did not compile: no limit, said why.
failing = [candidate("accepted/a", "accepted", [run("1.in", 0.01), run("2.in", 2.0, 900, "TIME LIMIT")])]
failing[0]["runs"][1]["detail"] = "CPU time over 2 s"
result = suggest(failing + [STANDINGS[0][0]], settings())
check(result["time"] is None and result["memory"] is None, "a limit from accepted runs that fail")
check(result["failures"] == ["accepted/a gets TIME LIMIT (CPU time over 2 s) on 2.in: no limit is proposed from "
                             "accepted runs that fail"], f"failures: {result['failures']}")
check(result["candidates"][1]["time"]["status"] is None, "a too slow one judged against no limit")
result = suggest([candidate("accepted/a", "accepted", [])], settings())
check(result["time"] is None and result["failures"] == ["no accepted run was measured (no valid input?): no limit "
                                                        "is proposed"], f"no runs: {result['failures']}")
result = suggest([dict(ACCEPTED[0], built=False)], settings())
check(result["failures"] == ["accepted/a does not compile: no limit is proposed without it"], f"{result['failures']}")

# ---------------------------------------------------------------- the options

check(limit_options.settings(False, {}) is None, "settings without --suggest-limits")
check(limit_options.settings(True, {}) == Settings(), "the defaults")
given = limit_options.settings(True, {"--repeat": "5", "--time-factor": "3", "--time-round": "0.05",
                                      "--memory-margin": "2", "--memory-round": "16"})
check(given == Settings(5, Rule(Decimal(3), Decimal("0.05"), Decimal("1.5")),
                        Rule(Decimal(2), Decimal(16), Decimal(2))), f"given: {given}")
REFUSED = [  # values, --suggest-limits given, the reason
    ({"--repeat": "2"}, False, "--repeat needs --suggest-limits"),
    ({"--repeat": "0"}, True, "--repeat must be a whole number from 1 to 100"),
    ({"--repeat": "x"}, True, "--repeat must be a whole number from 1 to 100"),
    ({"--time-factor": "0.5"}, True, "--time-factor must be a number of at least 1, such as 2"),
    ({"--time-margin": "-1"}, True, "--time-margin must be a number of at least 1, such as 1.5"),
    ({"--time-round": "0"}, True, "--time-round must be a number above 0, such as 0.1 or 1"),
    ({"--memory-round": "0.5"}, True, "--memory-round must be a whole number of MiB, such as 1 or 16"),
    ({"--memory-factor": "2x"}, True, "--memory-factor must be a number of at least 1, such as 2"),
]
for values, given, reason in REFUSED:
    try:
        limit_options.settings(given, values)
        check(False, f"{values} accepted")
    except Usage as error:
        check(str(error) == reason, f"{values}: {error}")

# ---------------------------------------------------------------- @EXPECTED_RESULTS@

work = tempfile.mkdtemp(prefix="suggest-limits-test.")


def source_file(name, text):
    path = os.path.join(work, name)
    with open(path, "wb") as file:
        file.write(text)
    return path


STATED = [  # the file's text, the names read, the verdicts they stand for
    (b"// @EXPECTED_RESULTS@: WRONG-ANSWER, TIMELIMIT\nint main() {}\n", ("WRONG-ANSWER", "TIMELIMIT"),
     {"WRONG ANSWER", "TIME LIMIT"}),
    (b"#!/bin/sh\n# @expected_results@: correct ,run_time_error\n", ("CORRECT", "RUN_TIME_ERROR"),
     {"OK", "RUN-TIME ERROR"}),
    (b"/* @EXPECTED_RESULTS@: NO-OUTPUT, MEMORY-LIMIT */\n", ("NO-OUTPUT", "MEMORY-LIMIT"),
     {"NO ANSWER", "MEMORY LIMIT"}),
    (b"# @EXPECTED_RESULTS@: ACCEPTED, Accepted\n", ("ACCEPTED",), {"OK"}),
]
for text, names, verdicts in STATED:
    stated = expected_results.read(source_file("stated.cpp", text))
    check(stated is not None and stated.names == names and stated.verdicts == verdicts,
          f"{text!r} read as {stated}")
check(expected_results.read(source_file("none.cpp", b"int main() {}\n")) is None, "a source without the comment")
check(expected_results.read(source_file("elf", b"\x7fELF @EXPECTED_RESULTS@: SLOW\n")) is None, "a machine program")
check(expected_results.read(os.path.join(work, "missing.cpp")) is None, "a missing file")

BAD = [  # the file's text, the reason after the file's name
    (b"// @EXPECTED_RESULTS@: CORRECT, SLOW\n", ": @EXPECTED_RESULTS@ names an unknown verdict SLOW (known: "
     + ", ".join(expected_results.NAMES) + ")"),
    (b"// @EXPECTED_RESULTS@: CORRECT,,TIMELIMIT\n", ": @EXPECTED_RESULTS@ names an unknown verdict (empty) (known: "
     + ", ".join(expected_results.NAMES) + ")"),
    (b"// @EXPECTED_RESULTS@:   \n", ": @EXPECTED_RESULTS@ lists no verdict"),
    (b"// @EXPECTED_RESULTS@: CORRECT\n// @EXPECTED_RESULTS@: TIMELIMIT\n",
     " states @EXPECTED_RESULTS@ 2 times; state it once"),
]
for text, reason in BAD:
    path = source_file("bad.cpp", text)
    try:
        expected_results.read(path)
        check(False, f"{text!r} accepted")
    except Usage as error:
        check(str(error) == path + reason, f"{text!r}: {error}")

# The rules: every listed verdict fine, some listed non-OK one needed, nothing unlisted.
mixed = expected_results.read(source_file("mixed.cpp", b"// @EXPECTED_RESULTS@: CORRECT, WRONG-ANSWER, TIMELIMIT\n"))
row = lambda name: SimpleNamespace(shown=name)   # failure() reads a row's printed name alone
cell = lambda verdict, detail="": JudgedRun(Verdict(verdict), detail)
RULES = [  # the runs, the failure
    ([(row("1.in"), cell("OK")), (row("2.in"), cell("TIME LIMIT"))], None),
    ([(row("1.in"), cell("WRONG ANSWER")), (row("2.in"), cell("TIME LIMIT"))], None),
    ([(row("1.in"), cell("OK")), (row("2.in"), cell("OK"))],
     "x.cpp never gets TIME LIMIT or WRONG ANSWER, as its @EXPECTED_RESULTS@ asks: the set does not catch it"),
    ([(row("1.in"), cell("WRONG ANSWER")), (row("2.in"), cell("RUN-TIME ERROR", "exit status 3")),
      (row("3.in"), cell("NO ANSWER"))],
     "x.cpp gets RUN-TIME ERROR (exit status 3) on 2.in (and 1 more), which its @EXPECTED_RESULTS@ does not list"),
]
for runs, wanted in RULES:
    got = expected_results.failure("x.cpp", mixed, runs)
    check(got == wanted, f"{[c.verdict for _, c in runs]}: {got}")
correct = expected_results.read(source_file("correct.cpp", b"// @EXPECTED_RESULTS@: CORRECT\n"))
check(expected_results.failure("x", correct, [(row("1.in"), cell("OK"))]) is None, "CORRECT alone, all OK")

for name in os.listdir(work):
    os.unlink(os.path.join(work, name))
os.rmdir(work)
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
print(f"suggest-limits test: {'FAILED' if failures else 'passed'}")
sys.exit(1 if failures else 0)
