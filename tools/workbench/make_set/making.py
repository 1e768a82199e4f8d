"""Making one test: the generator writes the input, and solution, the strict
reader, says whether it is valid; a valid input's answer is what solution
writes into tambril.sol, byte for byte. Each program runs in a session of
its own, which an interrupt kills whole (signals.py)."""

import re
import signal
import subprocess

from .. import solvers
from ..errors import Failure, Usage


TIME_LIMIT = 120          # seconds for one program run; every run takes far less
REFUSED = 2               # tambril-gen's exit status for arguments it refuses
ANSWER = re.compile(rb"[0-9]+\r\n")


def what_is_shown(data, limit=2000):
    text = data.decode("utf-8", "backslashreplace").strip()
    return text if len(text) <= limit else text[:limit] + " ..."


def ended(run):
    if run.returncode < 0:
        try:
            return f"ended by {signal.Signals(-run.returncode).name}"
        except ValueError:
            return f"ended by signal {-run.returncode}"
    return f"exit status {run.returncode}"


def generator_kinds(generator):
    """The kinds tambril-gen --list names, one a line."""
    try:
        run = subprocess.run([generator, "--list"], stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=TIME_LIMIT, check=False, start_new_session=True)
    except (OSError, subprocess.TimeoutExpired) as error:
        raise Failure(f"tambril-gen --list cannot be run: {error}")
    if run.returncode != 0:
        raise Failure(f"tambril-gen --list failed ({ended(run)}): {what_is_shown(run.stderr)}")
    return set(run.stdout.decode("ascii", "replace").split())


def generate(plan_path, test, generator):
    """The input the test's tambril-gen call writes."""
    where = f"{plan_path}:{test.line}: {test.name}"
    try:
        run = subprocess.run([generator, *test.arguments], stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=TIME_LIMIT, check=False, start_new_session=True)
    except subprocess.TimeoutExpired:
        raise Failure(f"{where}: tambril-gen ran longer than {TIME_LIMIT} s")
    except OSError as error:
        raise Failure(f"{where}: tambril-gen cannot be started: {error.strerror}")
    reason = what_is_shown(run.stderr).removeprefix("tambril-gen: ")
    if run.returncode == REFUSED:
        raise Usage(f"{where}: tambril-gen refuses {' '.join(test.arguments)}: {reason}")
    if run.returncode != 0:
        raise Failure(f"{where}: tambril-gen failed ({ended(run)})" + (f": {reason}" if reason else ""))
    return run.stdout


def judge(plan_path, test, data, solution):
    """solution's answer file for a valid input, None for one it refuses."""
    where = f"{plan_path}:{test.line}: {test.name}"
    try:
        run = solvers.run_once("solution", solution, data, TIME_LIMIT, new_session=True, prefix="make-set.")
    except subprocess.TimeoutExpired:
        raise Failure(f"{where}: solution ran longer than {TIME_LIMIT} s")
    except solvers.NotStarted as error:
        raise Failure(f"{where}: solution cannot be started: {error.strerror}")
    if run.assertion_line is not None:
        return None
    # Any digits then CR LF: wider than what solution writes, so a test is
    # never refused here that was made before.
    answer = run.written or b""
    if run.returncode != 0 or not ANSWER.fullmatch(answer):
        reason = what_is_shown(run.stderr)
        raise Failure(f"{where}: solution gave no answer ({ended(run)})" + (f": {reason}" if reason else ""))
    return answer


def make(plan_path, test, programs, staging):
    """Makes one test into the staging folder; True when it is valid."""
    data = generate(plan_path, test, programs["tambril-gen"])
    answer = judge(plan_path, test, data, programs["solution"])
    staging.add(test.name, data, answer, test.line)
    return answer is not None
