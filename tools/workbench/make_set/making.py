"""Making one test: the generator writes the input (or a hand-made file
holds it, or the setter's own generator writes it), and solution, the strict
reader, says whether it is valid; a valid input's answer is what solution
writes into tambril.sol, byte for byte; with subtasks, the input validator's
figures of a valid one. Each program runs in a session of
its own, which an interrupt kills whole (signals.py)."""

import re
import signal

from .. import solvers
from ..errors import Failure, Usage
from ..limits import Limits
from ..run import engine
from .input_files import read_input


TIME_LIMIT = 120          # seconds for one program run; every run takes far less
LIMITS = Limits.of_wall(TIME_LIMIT)
OUTPUT_LIMIT = 64 << 20   # bytes of a generated input kept: far above the largest valid one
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


def run_generator(generator, arguments, folder="."):
    return engine.run([generator, *arguments], folder, LIMITS, solvers.TRUSTED, keep=OUTPUT_LIMIT,
                      errors=OUTPUT_LIMIT, measured=False)


def generator_kinds(generator):
    """The kinds tambril-gen --list names, one a line."""
    run = run_generator(generator, ["--list"])
    if run.start_error or run.wall_exceeded:
        why = run.start_error or f"it ran longer than {TIME_LIMIT} s"
        raise Failure(f"tambril-gen --list cannot be run: {why}")
    if run.returncode != 0:
        raise Failure(f"tambril-gen --list failed ({ended(run)}): {what_is_shown(run.stderr)}")
    return set(run.stdout.decode("ascii", "replace").split())


def generate(plan_path, test, generator):
    """The input the test's tambril-gen call writes."""
    where = f"{plan_path}:{test.line}: {test.name}"
    run = run_generator(generator, test.arguments)
    if run.wall_exceeded:
        raise Failure(f"{where}: tambril-gen ran longer than {TIME_LIMIT} s")
    if run.start_error:
        raise Failure(f"{where}: tambril-gen cannot be started: {run.start_error}")
    reason = what_is_shown(run.stderr).removeprefix("tambril-gen: ")
    if run.returncode == REFUSED:
        raise Usage(f"{where}: tambril-gen refuses {' '.join(test.arguments)}: {reason}")
    if run.returncode != 0:
        raise Failure(f"{where}: tambril-gen failed ({ended(run)})" + (f": {reason}" if reason else ""))
    return run.stdout


def judge(plan_path, test, data, solution):
    """solution's answer file for a valid input, None for one it refuses."""
    where = f"{plan_path}:{test.line}: {test.name}"
    run = solvers.run("solution", solution, data, LIMITS, prefix="make-set.", keep=0)
    if run.timed_out:
        raise Failure(f"{where}: solution ran longer than {TIME_LIMIT} s")
    if run.start_error:
        raise Failure(f"{where}: solution cannot be started: {run.start_error}")
    if run.assertion_line is not None:
        return None
    # Any digits then CR LF: wider than what solution writes, so a test is
    # never refused here that was made before.
    answer = run.written or b""
    if run.returncode != 0 or not ANSWER.fullmatch(answer):
        reason = what_is_shown(run.stderr)
        raise Failure(f"{where}: solution gave no answer ({ended(run)})" + (f": {reason}" if reason else ""))
    return answer


def test_input(plan_path, test, programs, generators):
    """The test's input: tambril-gen's, a hand-made file's, or that of the
    setter's own generator (generators: own_generators.Generators)."""
    if test.file is not None:
        return read_input(plan_path, test)
    if test.run is not None:
        return generators.generate(test)
    return generate(plan_path, test, programs["tambril-gen"])


def make(plan_path, test, programs, staging, with_figures, generators=None):
    """Makes one test into the staging folder; (whether it is valid, and a
    valid one's figures when with_figures, else None)."""
    data = test_input(plan_path, test, programs, generators)
    answer = judge(plan_path, test, data, programs["solution"])
    figures = None
    if answer is not None and with_figures:
        from ..testset import subtasks             # loaded only for a plan with subtasks
        from ..testset.canonical import NotATask
        try:
            figures = subtasks.input_figures(programs["input_validator"], data, f"{plan_path}:{test.line}: {test.name}")
        except NotATask as reason:
            raise Failure(f"{plan_path}:{test.line}: {test.name}: solution answers it, but it is no task: {reason}")
    staging.add(test.name, data, answer, test.line)
    return answer is not None, figures
