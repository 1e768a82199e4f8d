#!/usr/bin/env python3
"""The progress display that check-tests, stress and make-set share
(tools/workbench/progress.py): on a terminal one line rewritten in place,
closed before any message; on a pipe plain lines, the last count at once and
the others at most one in EVERY seconds. Then each tool end to end with its
standard error on a pipe: its last count is there and no carriage return.
  progress_test.py BUILD_DIR SOURCE_DIR"""

import io
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
BUILD, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
sys.path.insert(0, os.path.join(SOURCE, "tools"))

from workbench import progress  # noqa: E402
from workbench.progress import EVERY, Count, Progress, end_line  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


class Stream(io.StringIO):
    def __init__(self, terminal):
        super().__init__()
        self.terminal = terminal

    def isatty(self):
        return self.terminal


class Clock:
    def __init__(self):
        self.now = 100.0

    def __call__(self):
        return self.now


def on_a_terminal():
    stream = Stream(terminal=True)
    count = Count("tool", 3, "done", stream)
    count.step()
    count.step()
    check(stream.getvalue() == "\rtool: 1/3 done\rtool: 2/3 done",
          f"terminal: each step rewrites the line: {stream.getvalue()!r}")
    end_line()   # a message comes: the open line is closed first
    check(stream.getvalue().endswith("done\n"), f"terminal: end_line closes the line: {stream.getvalue()!r}")
    end_line()
    check(stream.getvalue().count("\n") == 1, "terminal: a closed line is not closed twice")
    count.step()
    check(stream.getvalue().endswith("\rtool: 3/3 done\n"), f"terminal: the last step closes the line: {stream.getvalue()!r}")

    stream = Stream(terminal=True)
    status = Progress("tool", stream)
    status.show("shrinking: N=20, M=11")
    status.show("shrinking: N=3")
    check(stream.getvalue() == "\rtool: shrinking: N=20, M=11\rtool: shrinking: N=3" + " " * 7,
          f"terminal: a shorter line covers the longer one's tail: {stream.getvalue()!r}")
    status.end()
    check(progress._open is None, "terminal: no line is open after end()")


def on_a_pipe():
    stream, clock = Stream(terminal=False), Clock()
    count = Count("tool", 5, "done", stream, clock)
    count.step()                  # at the start: too soon for a line
    clock.now += EVERY - 0.1
    count.step()                  # still too soon
    clock.now += 0.1
    count.step()                  # EVERY seconds after the start
    clock.now += 1
    count.step()                  # too soon after that line
    end_line()                    # nothing to close on a pipe
    count.step()                  # the last, at once
    check(stream.getvalue() == "tool: 3/5 done\ntool: 5/5 done\n", f"pipe: {stream.getvalue()!r}")

    stream, clock = Stream(terminal=False), Clock()
    status = Progress("tool", stream, clock)
    status.show("shrinking: N=20")
    clock.now += EVERY
    status.show("shrinking: N=3")
    status.end()
    check(stream.getvalue() == "tool: shrinking: N=3\n", f"pipe: a status line now and then: {stream.getvalue()!r}")


def run_tool(name, args, cwd):
    """The tool with both outputs on pipes; its standard error."""
    run = subprocess.run([os.path.join(SOURCE, "tools", name), "--build", BUILD, *args], cwd=cwd,
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    return run.returncode, run.stderr.decode("utf-8", "replace")


def tools_on_a_pipe(scratch):
    """Each tool's standard error on a pipe: its last count, and no CR."""
    with open(os.path.join(scratch, "small.plan"), "w") as plan:
        plan.write("pair  path n=2 marks=end seed=1\nstar  star n=4 marks=end seed=2\nbad   rule_63 seed=1\n")
    status, err = run_tool("make-set", ["small.plan", "set"], scratch)
    check(status == 0 and "make-set: 3/3 tests done\n" in err, f"make-set ({status}): {err!r}")
    check("\r" not in err, f"make-set wrote a carriage return on a pipe: {err!r}")

    status, err = run_tool("check-tests", ["set"], scratch)
    check(status == 0 and "check-tests: 3/3 checked\n" in err, f"check-tests ({status}): {err!r}")
    check("\r" not in err, f"check-tests wrote a carriage return on a pipe: {err!r}")

    status, err = run_tool("stress", ["--runs", "20", "--seed", "1", "--n", "8", "--m", "12"], scratch)
    check(status == 0 and "stress: 20/20 runs agree\n" in err, f"stress ({status}): {err!r}")
    check("\r" not in err, f"stress wrote a carriage return on a pipe: {err!r}")

    # A candidate that answers the initial count: caught, then shrunk, the
    # display that rewrote its line most.
    candidate = os.path.join(scratch, "initial.sh")
    with open(candidate, "w") as file:
        file.write("#!/bin/sh\nawk 'NR == 2 { for (i = 1; i <= NF; i++) s += $i; print s }' tambril.dat\n")
    os.chmod(candidate, 0o755)
    status, err = run_tool("stress", ["--candidate", candidate, "--seed", "1", "--n", "20", "--m", "30"], scratch)
    check(status == 1 and "\nstress: shrunk to " in err, f"stress --candidate ({status}): {err!r}")
    check("\r" not in err, f"stress --candidate wrote a carriage return on a pipe: {err!r}")
    check("\n\n" not in err, f"stress --candidate wrote an empty line on a pipe: {err!r}")


def main():
    on_a_terminal()
    on_a_pipe()
    with tempfile.TemporaryDirectory(prefix="progress-test.") as scratch:
        tools_on_a_pipe(scratch)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print("progress_test: passed")


main()
