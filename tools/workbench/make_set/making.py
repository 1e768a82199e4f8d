"""Making one test: the generator writes the input, and solution, the strict
reader, says whether it is valid; a valid input's answer is what solution
writes into tambril.sol, byte for byte. Each program runs in a session of
its own, which an interrupt kills whole (signals.py)."""

import os
import re
import shutil
import signal
import subprocess
import tempfile

from ..errors import Failure, Usage


TIME_LIMIT = 120          # seconds for one program run; every run takes far less
REFUSED = 2               # tambril-gen's exit status for arguments it refuses
ASSERTION = re.compile(rb"Assertion failed: .*, file A:\\Solution, line [0-9]+")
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
    scratch = tempfile.mkdtemp(prefix="make-set.")
    try:
        with open(os.path.join(scratch, "tambril.dat"), "wb") as file:
            file.write(data)
        try:
            run = subprocess.run([solution], cwd=scratch, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, timeout=TIME_LIMIT, check=False, start_new_session=True)
        except subprocess.TimeoutExpired:
            raise Failure(f"{where}: solution ran longer than {TIME_LIMIT} s")
        except OSError as error:
            raise Failure(f"{where}: solution cannot be started: {error.strerror}")
        if run.returncode == -signal.SIGABRT and ASSERTION.search(run.stderr):
            return None
        try:
            with open(os.path.join(scratch, "tambril.sol"), "rb") as file:
                answer = file.read(100)
        except OSError:
            answer = b""
        if run.returncode != 0 or not ANSWER.fullmatch(answer):
            reason = what_is_shown(run.stderr)
            raise Failure(f"{where}: solution gave no answer ({ended(run)})" + (f": {reason}" if reason else ""))
        return answer
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def make(plan_path, test, programs, staging):
    """Makes one test into the staging folder; True when it is valid."""
    data = generate(plan_path, test, programs["tambril-gen"])
    answer = judge(plan_path, test, data, programs["solution"])
    staging.add(test.name, data, answer, test.line)
    return answer is not None
