#!/usr/bin/env python3
"""One command line for every tool: a value given as --opt=value and as
--opt value does the same (the same status, output and files), and an
unknown option, a missing value and a bad value are each refused with status
2, nothing on standard output and the one line that names the tool and the
reason (stress adds its usage line, as it always has).
  command_line_test.py BUILD_DIR SOURCE_DIR"""

import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile

BUILD, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
PLAN = "pair path n=2 marks=end seed=1\nstar star n=4 marks=end seed=2\nbad-end rule_72 n=5 m=4 seed=3\n"
failures = []


def run(tool, *arguments, cwd):
    return subprocess.run([os.path.join(SOURCE, "tools", tool), *arguments], cwd=cwd, capture_output=True,
                          text=True, timeout=600)


def check(condition, what):
    if not condition:
        failures.append(what)


def same_trees(left, right):
    """Whether two folders hold the same names with the same bytes."""
    if not (os.path.isdir(left) and os.path.isdir(right)):
        return False
    compared = filecmp.dircmp(left, right, ignore=[])
    if compared.left_only or compared.right_only or compared.funny_files:
        return False
    _, mismatch, errors = filecmp.cmpfiles(left, right, compared.common_files, shallow=False)
    return not mismatch and not errors and all(same_trees(os.path.join(left, name), os.path.join(right, name))
                                               for name in compared.common_dirs)


def settled(errors):
    """Standard error without the progress lines that a slow run adds on
    the way (done/total, the two apart); the last one, when all is done, stays."""
    return [line for line in errors.splitlines()
            if not (match := re.match(r"[a-z-]+: ([0-9]+)/([0-9]+) ", line)) or match[1] == match[2]]


def both_forms(work):
    """(tool, arguments with {out} for the output folder, as (option, value) pairs and words, folder made):
    each run twice, with --opt=value and with --opt value."""
    with open(os.path.join(work, "small.plan"), "w") as file:
        file.write(PLAN)
    subprocess.run([os.path.join(SOURCE, "tools", "make-set"), "--build", BUILD, "small.plan", "set"], cwd=work,
                   check=True, capture_output=True)
    return [
        ("make-set", [("--build", BUILD), ("--jobs", "2"), ("--generator-time-limit", "30"),
                      ("--generator-memory-limit", "512")], ["small.plan", "{out}"], True),
        ("package", [("--build", BUILD), ("--time-limit", "3"), ("--memory-limit", "512")], ["set", "{out}"], True),
        ("check-tests", [("--build", BUILD), ("--jobs", "2"), ("--time-limit", "1"), ("--memory-limit", "64")],
         ["set"], False),
        ("stress", [("--build", BUILD), ("--runs", "2"), ("--seed", "7"), ("--time-limit", "1"),
                    ("--memory-limit", "64")], [], False),
    ]


def check_both_forms(work):
    for tool, options, words, makes in both_forms(work):
        results = []
        for form, joined in (("joined", True), ("apart", False)):
            arguments = []
            for option, value in options:
                arguments += [f"{option}={value}"] if joined else [option, value]
            arguments += [word.replace("{out}", f"out-{tool}-{form}") for word in words]
            result = run(tool, *arguments, cwd=work)
            check(result.returncode == 0, f"{tool} {' '.join(arguments)}: status {result.returncode}: {result.stderr}")
            if tool == "check-tests":     # its rows hold times: the summary line alone is the same
                result.stdout = result.stdout.splitlines()[-1:]
            results.append((result.returncode, str(result.stdout).replace(form, "FORM"), settled(result.stderr)))
        check(results[0] == results[1], f"{tool}: --opt=value and --opt value differ: {results}")
        if makes:
            check(same_trees(os.path.join(work, f"out-{tool}-joined"), os.path.join(work, f"out-{tool}-apart")),
                  f"{tool}: --opt=value and --opt value made different files")


# (tool, arguments, the reason after "TOOL: "); the words after the options
# are there so that the option alone is what is wrong. The first thing wrong
# is the one said; a value may start with "-", a word after "--" too.
REFUSALS = [
    ("check-tests", ["--colour", "red", "set"], "unknown option --colour (see --help)"),
    ("check-tests", ["--colour=red", "set"], "unknown option --colour=red (see --help)"),
    ("check-tests", ["--require-all=yes", "set"], "unknown option --require-all=yes (see --help)"),
    ("check-tests", ["set", "--jobs"], "--jobs needs a value"),
    ("check-tests", ["--jobs=0", "set"], "--jobs must be a whole number from 1 to 256"),
    ("check-tests", ["--memory-limit", "2", "set"],
     "--memory-limit 2 is below the 4 MiB that solution and tambril need on the largest input"),
    ("check-tests", ["--submissions", "a", "--submissions=b", "set"], "--submissions is given twice"),
    ("check-tests", ["--json=", "set"], "--json needs a file name"),
    ("check-tests", ["-x", "set"], "unknown option -x (see --help)"),
    ("check-tests", ["--", "-x"], "no such folder or file: -x"),
    ("check-tests", ["--colour", "--jobs", "0", "set"], "unknown option --colour (see --help)"),
    ("check-tests", ["--jobs", "0", "--colour", "set"], "--jobs must be a whole number from 1 to 256"),
    ("stress", ["--colour", "red"], "unknown option --colour"),
    ("stress", ["--no-sandbox=yes"], "unknown option --no-sandbox=yes"),
    ("stress", ["--runs"], "--runs needs a value"),
    ("stress", ["--time-limit=0"], "--time-limit must be a number of seconds above 0, such as 2 or 0.5"),
    ("stress", ["--shape", "blob"], "unknown shape blob"),
    ("stress", ["extra"], "unknown option extra"),
    ("stress", ["--build", "-x"], "-x/solution/solution is not built (build the project into -x first)"),
    ("make-set", ["--colour", "small.plan", "out"], "unknown option --colour (see --help)"),
    ("make-set", ["small.plan", "out", "--build"], "--build needs a value"),
    ("make-set", ["--jobs", "257", "small.plan", "out"], "--jobs must be a whole number from 1 to 256"),
    ("make-set", ["--generator-time-limit=0", "small.plan", "out"],
     "--generator-time-limit must be a number of seconds above 0, such as 2 or 0.5"),
    ("make-set", ["--generator-memory-limit", "8", "small.plan", "out"],
     "--generator-memory-limit must be a whole number from 16 to 1048576"),
    ("package", ["--colour=red", "set", "out"], "unknown option --colour=red (see --help)"),
    ("package", ["set", "out", "--time-limit"], "--time-limit needs a value"),
    ("package", ["--time-limit=2", "--time-limit", "3", "set", "out"], "--time-limit is given twice"),
]


def check_refusals(work):
    for tool, arguments, reason in REFUSALS:
        result = run(tool, "--build", BUILD, *arguments, cwd=work)
        said = result.stderr.splitlines()
        expected = [f"{tool}: {reason}"]
        if tool == "stress":
            check(len(said) == 2 and said[1].startswith("usage: tools/stress "),
                  f"stress {arguments}: no usage line after the reason: {said}")
            said = said[:1]
        check(result.returncode == 2 and result.stdout == "" and said == expected,
              f"{tool} {' '.join(arguments)}: status {result.returncode}, said {result.stdout!r} {said}, "
              f"not {expected}")
        check(not os.path.exists(os.path.join(work, "out")), f"{tool} {' '.join(arguments)} wrote out")


def main():
    work = tempfile.mkdtemp(prefix="command-line-test.")
    try:
        check_both_forms(work)
        check_refusals(work)
    finally:
        shutil.rmtree(work)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if failures:
        return 1
    print("command line checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
