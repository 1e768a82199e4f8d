#!/usr/bin/env python3
"""check-tests, stress and make-set stopped by SIGINT, SIGTERM or SIGHUP in
the middle of a run: while a candidate runs (in the sandbox and without),
while one compiles, while a solver runs, while the generator runs, while a
plan's own generator runs in its sandbox. Each
time the tool exits with 128 + the signal's number, its last line on
standard error says so, nothing it started is left running (the programs
that hang carry a tag on their command lines) and its private TMPDIR is
empty. The signal is sent once the hanging programs are seen running, never
after a fixed wait; the bounds below only catch a hang. Then the rules of
tools/workbench/signals.py that no run can be caught at: a step held whole,
the step that completes a run, a signal ignored from the start.
  signals_test.py BUILD_DIR SOURCE_DIR"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUILD, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
TOOLS = os.path.join(SOURCE, "tools")
START_BOUND = 180     # seconds for a run to reach the program that hangs
EXIT_BOUND = 30       # seconds for the tool to end once signalled
GONE_BOUND = 10       # seconds for a killed process to leave the process table

# Sleeps and leaves a child sleeping, both with the tag on their command line
# (sleep adds its operands up); the same script is a candidate, a solver, a
# compiler (CXX) and a generator that knows one kind. The tag is written into
# it: a sandboxed candidate gets an environment of its own.
HANG = """#!/bin/sh
[ "$1" = --list ] && { echo hang; exit 0; }
sleep 1000 TAG &
exec sleep 1000 TAG
"""
INPUT = b"5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n"

# Started with a signal ignored, a tool keeps it ignored (as under nohup), so
# the tools here start with every one of them at its default.
for number in (signal.SIGTERM, signal.SIGHUP):
    signal.signal(number, signal.SIG_DFL)
signal.signal(signal.SIGINT, signal.default_int_handler)

failures = []


def executable(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        file.write(text)
    os.chmod(path, 0o755)


def link(target, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    os.symlink(target, path)


def make_fixtures(root, tag):
    """The set, the hanging programs (with tag) and the build folders a case runs on."""
    os.makedirs(f"{root}/set")
    with open(f"{root}/set/1.dat", "wb") as file:
        file.write(INPUT)
    executable(f"{root}/hang.sh", HANG.replace("TAG", tag))
    executable(f"{root}/submissions/time_limit_exceeded/hang.sh", HANG.replace("TAG", tag))
    with open(f"{root}/hang.cpp", "w") as file:
        file.write("int main() {}\n")
    # The solvers of check-tests and stress, tambril the one that hangs.
    link(f"{BUILD}/solution/solution", f"{root}/hanging-tambril/solution/solution")
    link(f"{BUILD}/explain/tambril-explain", f"{root}/hanging-tambril/explain/tambril-explain")
    link(f"{BUILD}/tools/random_task", f"{root}/hanging-tambril/tools/random_task")
    link(f"{root}/hang.sh", f"{root}/hanging-tambril/tambril/tambril")
    # make-set's programs, the generator the one that hangs.
    link(f"{root}/hang.sh", f"{root}/hanging-gen/gen/tambril-gen")
    link(f"{BUILD}/solution/solution", f"{root}/hanging-gen/solution/solution")
    with open(f"{root}/plan", "w") as file:
        file.write("".join(f"t{index} hang seed={index}\n" for index in range(1, 5)))
    # A plan whose own generator, beside it, hangs in its sandbox.
    with open(f"{root}/own.plan", "w") as file:
        file.write("".join(f"t{index} run=hang.sh seed={index}\n" for index in range(1, 5)))


def check_tests(*options, build=BUILD):
    return [f"{TOOLS}/check-tests", "--build", build, "--time-limit", "100", *options, "{root}/set"]


def stress(*options, build=BUILD):
    return [f"{TOOLS}/stress", "--build", build, "--runs", "5", "--time-limit", "100", *options]


COMPILER = {"CXX": "{root}/hang.sh"}
# (what runs when the signal comes, the tool's argv, its environment beside
# TMPDIR and the tag, the line it ends with but for the signal's name)
SETUPS = {
    "check-tests judging in the sandbox": (
        check_tests("--submissions", "{root}/submissions"), {},
        "check-tests: interrupted by {signal} after 0 of 1 candidate runs"),
    "check-tests judging without a sandbox": (
        check_tests("--no-sandbox", "--candidate", "{root}/hang.sh"), {},
        "check-tests: interrupted by {signal} after 0 of 1 candidate runs"),
    "check-tests running tambril": (
        check_tests(build="{root}/hanging-tambril"), {}, "check-tests: interrupted by {signal} after 0 of 1 inputs"),
    "check-tests compiling a candidate": (
        check_tests("--candidate", "{root}/hang.cpp"), COMPILER, "check-tests: interrupted by {signal}"),
    "stress running a candidate": (
        stress("--candidate", "{root}/hang.sh"), {}, "stress: interrupted by {signal} after 0 of 5 runs"),
    "stress compiling a candidate": (
        stress("--candidate", "{root}/hang.cpp"), COMPILER, "stress: interrupted by {signal}"),
    "stress running tambril": (
        stress(build="{root}/hanging-tambril"), {}, "stress: interrupted by {signal} after 0 of 5 runs"),
    "make-set generating": (
        [f"{TOOLS}/make-set", "--build", "{root}/hanging-gen", "--jobs", "2", "{root}/plan", "{tmp}/set"], {},
        "make-set: interrupted by {signal} after 0 of 4 tests"),
    "make-set running its own generator": (
        [f"{TOOLS}/make-set", "--build", BUILD, "--jobs", "2", "{root}/own.plan", "{tmp}/set"], {},
        "make-set: interrupted by {signal} after 0 of 4 tests"),
}
INT, TERM, HUP = signal.SIGINT, signal.SIGTERM, signal.SIGHUP
CASES = [(setup, [number]) for setup in ("check-tests judging in the sandbox", "check-tests judging without a sandbox",
                                         "stress running a candidate", "make-set generating")
         for number in (INT, TERM, HUP)]
CASES += [("check-tests running tambril", [HUP]),
          ("check-tests compiling a candidate", [HUP]), ("stress compiling a candidate", [INT]),
          ("stress running tambril", [TERM]), ("make-set running its own generator", [INT]),
          ("make-set running its own generator", [HUP]),
          # A second signal while the first one's cleaning up is under way changes nothing.
          ("check-tests judging in the sandbox", [TERM, INT]), ("stress running a candidate", [HUP, TERM])]


def tagged(tag):
    """The running processes (not zombies) with the tag on their command line."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                words = file.read().split(b"\0")
            with open(f"/proc/{pid}/stat", "rb") as file:
                state = file.read().rsplit(b")", 1)[1].split()[0]
        except (OSError, IndexError):
            continue
        if tag.encode() in words and state != b"Z":
            found.append(int(pid))
    return found


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def run_case(number, setup, signals, root):
    name = f"{setup}, {' then '.join(signal.Signals(s).name for s in signals)}"
    argv, environment, line = SETUPS[setup]
    work = tempfile.mkdtemp(prefix="case.", dir=root)
    tmp, cwd = f"{work}/tmp", f"{work}/cwd"
    os.mkdir(tmp)
    os.mkdir(cwd)
    tag = f"0.{os.getpid()}{number:03d}"
    make_fixtures(f"{work}/fixtures", tag)
    fill = {"root": f"{work}/fixtures", "tmp": tmp}
    env = dict(os.environ, TMPDIR=tmp,
               **{key: value.format(**fill) for key, value in environment.items()})
    with open(f"{work}/out", "wb") as out, open(f"{work}/err", "wb") as err:
        tool = subprocess.Popen([word.format(**fill) for word in argv], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                stdout=out, stderr=err)
    try:
        if not wait_until(lambda: len(tagged(tag)) >= 2 or tool.poll() is not None, START_BOUND) \
                or tool.poll() is not None:
            return f"{name}: the hanging program was not seen running (status {tool.poll()}): {read(work, 'err')}"
        sent = time.monotonic()
        for each in signals:
            os.kill(tool.pid, each)
        try:
            status = tool.wait(EXIT_BOUND)
        except subprocess.TimeoutExpired:
            return f"{name}: still running {EXIT_BOUND} s after the signal"
        took = time.monotonic() - sent
        left_in_tmp = sorted(os.listdir(tmp))
        stayed = [] if wait_until(lambda: not tagged(tag), GONE_BOUND) else tagged(tag)
        print(f"{name}: exit status {status} {took:.2f} s after the signal")
        problems = []
        said = read(work, "err").splitlines()
        ended = [line.format(signal=signal.Signals(s).name) for s in signals]
        wanted = [128 + s for s in signals if said and said[-1] == ended[signals.index(s)]]
        if not wanted:
            problems.append(f"the last line is not {' or '.join(repr(e) for e in ended)}")
        elif status != wanted[0]:
            problems.append(f"exit status {status}, not {wanted[0]}")
        if sum("interrupted" in text for text in said) != 1 or any("Traceback" in text for text in said):
            problems.append("not one line on the interrupt")
        if read(work, "out"):
            problems.append(f"standard output: {read(work, 'out')!r}")
        if stayed:
            problems.append(f"still running after {GONE_BOUND} s: {', '.join(map(str, stayed))}")
        if left_in_tmp:
            problems.append(f"left in TMPDIR: {', '.join(left_in_tmp)}")
        if problems:
            return f"{name}: " + "; ".join(problems) + "\n  standard error:\n" + "\n".join("    " + s for s in said)
        return None
    finally:
        if tool.poll() is None:
            tool.kill()
            tool.wait()
        for pid in tagged(tag):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        shutil.rmtree(work, ignore_errors=True)


def read(work, name):
    with open(f"{work}/{name}", encoding="utf-8", errors="replace") as file:
        return file.read()


# (what, the body of a tool run that signals itself, its exit status,
# standard output, standard error); the sleeps are where the signal comes in.
# The last one starts with SIGHUP ignored.
RULES = [
    ("a signal inside held() ends the run at the block's end", """
    with signals.held():
        os.kill(os.getpid(), signal.SIGTERM)
        time.sleep(0.01)
        print("the block ended")
    print("not reached")""", 143, "the block ended\n", "t: interrupted by SIGTERM\n"),
    ("a second signal changes nothing", """
    with signals.held():
        os.kill(os.getpid(), signal.SIGHUP)
        time.sleep(0.01)
        os.kill(os.getpid(), signal.SIGINT)
        time.sleep(0.01)""", 129, "", "t: interrupted by SIGHUP\n"),
    ("a signal while the run is being completed comes too late", """
    with signals.finishing():
        os.kill(os.getpid(), signal.SIGINT)
        time.sleep(0.01)
    os.kill(os.getpid(), signal.SIGINT)
    time.sleep(0.01)
    print("done")
    return 0""", 0, "done\n", ""),
    ("unless completing it fails", """
    with signals.finishing():
        os.kill(os.getpid(), signal.SIGINT)
        time.sleep(0.01)
        raise OSError("full")""", 130, "", "t: interrupted by SIGINT\n"),
    ("a signal ignored from the start stays ignored", """
    os.kill(os.getpid(), signal.SIGHUP)
    time.sleep(0.01)
    print("still here")
    return 0""", 0, "still here\n", ""),
]


def check_rule(what, body, status, out, err):
    ignored = "signal.signal(signal.SIGHUP, signal.SIG_IGN)\n" if what == RULES[-1][0] else ""
    program = (f"import os, signal, sys, time\nsys.path.insert(0, {TOOLS!r})\nfrom workbench import signals\n"
               f"def body():{body}\n{ignored}sys.exit(signals.run('t', body))\n")
    run = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True, timeout=EXIT_BOUND)
    if (run.returncode, run.stdout, run.stderr) != (status, out, err):
        return f"{what}: status {run.returncode}, standard output {run.stdout!r}, standard error {run.stderr!r}"
    return None


def main():
    root = tempfile.mkdtemp(prefix="signals-test.")
    try:
        for number, (setup, signals) in enumerate(CASES):
            problem = run_case(number, setup, signals, root)
            if problem:
                failures.append(problem)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    failures.extend(filter(None, (check_rule(*rule) for rule in RULES)))
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
