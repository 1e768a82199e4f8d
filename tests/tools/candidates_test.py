#!/usr/bin/env python3
"""Checks the candidate runner of check-tests and stress (workbench.judge.candidates)
on the fixtures in tests/tools/submissions and on small programs made here:
the refusals of what cannot be run, the compile of a C++ source and its
error, each verdict with its detail, the answer read from tambril.sol in any
letter case or else from standard output (never through a link or a FIFO),
a scratch folder that is fresh and removed, and a candidate that forks and
hangs ended with every process it started.

  candidates_test.py SOURCE_DIR
"""

import os
import signal
import stat
import sys
import tempfile
import time

source = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.join(source, "tools"))
sys.dont_write_bytecode = True

from workbench.judge import candidates  # noqa: E402
from workbench.errors import Usage  # noqa: E402
from workbench.run.isolation import Isolation  # noqa: E402
from workbench.limits import Limits  # noqa: E402

SUBMISSIONS = os.path.join(source, "tests", "tools", "submissions")
CHAIN = b"5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n"     # answer 3, reached at step 2
INITIAL_ONLY = b"3\n1 0 0\n1\n2 3\n"                 # answer 1: the initial count alone

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


work = tempfile.mkdtemp(prefix="candidates-test.")
build, scratch = os.path.join(work, "build"), os.path.join(work, "scratch")
os.mkdir(build)
os.mkdir(scratch)
isolation = Isolation(False, None, work)


def program(name, text, mode=0o755):
    path = os.path.join(work, name)
    with open(path, "w") as file:
        file.write(text)
    os.chmod(path, mode)
    return path


def fixture(name):
    return os.path.join(SUBMISSIONS, name)


# ---------------------------------------------------------------- refusals

REFUSED = [  # path, the reason
    (os.path.join(work, "missing.py"), f"no such program: {work}/missing.py"),
    (work, f"{work} is a folder, not a program"),
    (program("plain.txt", "echo 3\n", 0o644),
     f"{work}/plain.txt cannot be run: not executable, no #! line, and not a C++ source (.cpp, .cc, .cxx)"),
    (program("noline", "echo 3\n"), f"{work}/noline cannot be run: neither a machine program nor a script "
                                    "with a #! line"),
    (program("gone.sh", "#!/no/such/shell\necho 3\n"),
     f"{work}/gone.sh cannot be run: its interpreter /no/such/shell is missing"),
]
os.symlink(os.path.join(work, "nowhere"), os.path.join(work, "broken"))
REFUSED.append((os.path.join(work, "broken"), f"{work}/broken is a broken symbolic link"))
for path, reason in REFUSED:
    try:
        candidates.prepare(path, path, None, build)
        check(False, f"{path} was not refused")
    except Usage as error:
        check(str(error) == reason, f"refusal of {path}: {error}")

# ---------------------------------------------------------------- preparing

simulate = candidates.prepare(fixture("accepted/simulate.cpp"), "accepted/simulate.cpp", "accepted", build)
check(simulate.build_error is None and simulate.command and simulate.command[0].startswith(build + "/"),
      f"the C++ source was not compiled into the build folder: {simulate}")
broken = candidates.prepare(program("broken.cpp", "int main() { return nothing; }\n", 0o644), "broken.cpp",
                            "wrong_answer", build)
check(broken.command is None and "nothing" in (broken.build_error or ""),
      f"a compile error is not kept: {broken}")
upper = candidates.prepare(fixture("accepted/upper_case.py"), "upper", None, build)
check(upper.command[-1] == fixture("accepted/upper_case.py") and upper.command[0] in ("/usr/bin/env",),
      f"a script that is not executable does not run through its #! line: {upper.command}")
stdio = candidates.prepare(fixture("accepted/stdio.py"), "stdio", None, build)
check(stdio.command == [fixture("accepted/stdio.py")], f"an executable script does not run as itself: {stdio}")

# ---------------------------------------------------------------- verdicts

def made(name, text):
    return candidates.prepare(program(name, text), name, None, build)


fifo_maker = made("fifo.sh", "#!/bin/sh\nmkfifo tambril.sol\necho 3\n")
link_maker = made("link.sh", f"#!/bin/sh\necho 3 > {work}/outside\nln -s {work}/outside TAMBRIL.SOL\n")
RUNS = [  # candidate, input, expected, verdict, detail, answer
    (simulate, CHAIN, 3, "OK", "", 3),
    (stdio, CHAIN, 3, "OK", "", 3),
    (upper, CHAIN, 3, "OK", "", 3),
    (candidates.prepare(fixture("wrong_answer/no_initial.py"), "w", None, build), INITIAL_ONLY, 1,
     "WRONG ANSWER", "expected 1, got 0", 0),
    (candidates.prepare(fixture("wrong_answer/junk.sh"), "junk", None, build), CHAIN, 3,
     "WRONG ANSWER", r'expected 3, got "\x00\xff\x1b[31m\n5"', None),
    (candidates.prepare(fixture("run_time_error/crash.sh"), "crash", None, build), CHAIN, 1,
     "RUN-TIME ERROR", "signal 11 (SIGSEGV)", None),
    (made("status.sh", "#!/bin/sh\necho 3\nexit 3\n"), CHAIN, 3, "RUN-TIME ERROR", "exit status 3", None),
    (made("silent.sh", "#!/bin/sh\nprintf ' \\n\\t' > tambril.sol\n"), CHAIN, 3, "NO ANSWER", "nothing written",
     None),
    (made("spaces.sh", "#!/bin/sh\nprintf '\\r\\n +3 \\n\\t'\n"), CHAIN, 3, "OK", "", 3),
    (made("two.sh", "#!/bin/sh\necho 3 4\n"), CHAIN, 3, "WRONG ANSWER", 'expected 3, got "3 4"', None),
    (made("both.sh", "#!/bin/sh\necho 4 > TAMBRIL.SOL\necho 3 > tambril.sol\necho 5\n"), CHAIN, 3, "OK", "", 3),
    (made("blank.sh", "#!/bin/sh\necho > tambril.sol\necho 3\n"), CHAIN, 3, "OK", "", 3),
    (made("files.sh", "#!/bin/sh\ncmp -s - tambril.dat && echo 3 > Tambril.Sol\necho 7\n"), CHAIN, 3,
     "OK", "", 3),
    (made("huge.sh", "#!/bin/sh\nhead -c 3000000 /dev/zero | tr '\\0' 7\n"), CHAIN, 3,
     "WRONG ANSWER", "expected 3, got more than 1 MiB", None),
    (made("long.sh", "#!/bin/sh\nhead -c 40 /dev/zero | tr '\\0' 7\n"), CHAIN, 3,
     "WRONG ANSWER", 'expected 3, got "777777777777777777777777..."', None),
    (fifo_maker, CHAIN, 3, "OK", "", 3),
    (link_maker, CHAIN, 3, "NO ANSWER", "nothing written", None),
    (made("slow.sh", "#!/bin/sh\nexec sleep 30\n"), CHAIN, 3, "TIME LIMIT",
     "still running after 2.5 s of wall time", None),
]
for candidate, data, expected, verdict, detail, answer in RUNS:
    # A limit that Python's start on a loaded machine stays well within, but for the one that must pass it.
    limits = Limits(0.5 if verdict == "TIME LIMIT" else 5, 256)
    outcome = candidates.run(candidate, data, expected, limits, scratch, isolation)
    check((outcome.verdict, outcome.detail, outcome.answer) == (verdict, detail, answer),
          f"{candidate.label}: {outcome}, not {verdict} {detail!r} {answer}")
    check(outcome.wall_seconds >= 2.5 if verdict == "TIME LIMIT" else outcome.wall_seconds < 16,
          f"{candidate.label}: {outcome.wall_seconds} s")
    check(outcome.cpu_seconds is not None and 0 <= outcome.cpu_seconds < 5 and outcome.isolation == "none",
          f"{candidate.label}: CPU time {outcome.cpu_seconds}, isolation {outcome.isolation}")

# A spinner passes its CPU limit; on a machine loaded enough it reaches the
# wall limit first, which is a TIME LIMIT too.
spin = made("spin.sh", "#!/bin/sh\nwhile :; do :; done\n")
outcome = candidates.run(spin, CHAIN, 3, Limits(0.5, 256), scratch, isolation)
check(outcome.verdict == "TIME LIMIT" and (outcome.detail == "CPU time over 0.5 s" and outcome.cpu_seconds > 0.5
                                           or outcome.detail == "still running after 2.5 s of wall time"),
      f"the spinner: {outcome}")

# ---------------------------------------------------------------- the scratch folder

where = os.path.join(work, "where")
mess = made("mess.sh", f"#!/bin/sh\npwd > {where}\nmkdir -p locked/in && chmod 0 locked\necho 3\n")
check(candidates.run(mess, CHAIN, 3, Limits(5, 256), scratch, isolation).verdict == "OK", "the messy candidate")
folder = open(where).read().strip()
check(os.path.dirname(folder) == scratch, f"the candidate ran in {folder}, not a fresh folder of {scratch}")
check(os.listdir(scratch) == [], f"scratch folders left: {os.listdir(scratch)}")

# ---------------------------------------------------------------- a candidate that forks and hangs

pids = os.path.join(work, "pids")
os.environ["CANDIDATE_PIDS"] = pids
forker = candidates.prepare(fixture("time_limit_exceeded/forker.sh"), "forker", "time_limit_exceeded", build)
start = time.monotonic()
outcome = candidates.run(forker, CHAIN, 3, Limits(0.5, 256), scratch, isolation)
# A runner that waited for the child, or for the end of the pipe it holds,
# would take its 600 s of sleep: a tenth of that tells the two apart on any
# machine, the wall limit of 2.5 s far inside it.
check(outcome.verdict == "TIME LIMIT" and time.monotonic() - start < 60, f"the forker: {outcome}")


def alive(pid):
    """A process that still runs (a zombie waiting for its reaper does not)."""
    try:
        with open(f"/proc/{pid}/stat") as file:
            return file.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


started = [int(pid) for pid in open(pids).read().split()] if os.path.exists(pids) else []
check(len(started) == 2, f"the forker did not record its two processes: {started}")
# Killed processes end at once; the deadline only keeps a failure from hanging.
deadline = time.monotonic() + 30
while any(alive(pid) for pid in started) and time.monotonic() < deadline:
    time.sleep(0.05)
left = [pid for pid in started if alive(pid)]
if not check(not left, f"processes of the forker still run: {left}"):
    for pid in left:
        os.kill(pid, signal.SIGKILL)

for root, folders, _ in os.walk(work):
    for name in folders:
        path = os.path.join(root, name)
        if not os.path.islink(path):
            os.chmod(path, stat.S_IRWXU)
isolation.close()
for failure in failures:
    print("FAIL:", failure)
if not failures:
    import shutil
    shutil.rmtree(work)
    print("candidates: all checks passed")
sys.exit(1 if failures else 0)
