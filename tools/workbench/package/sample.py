"""The package's sample: the project's example input, with solution's answer
to it (judges show both to the contestants)."""

import subprocess

from .. import solvers
from ..errors import Failure, Usage
from ..names import shown

TIME_LIMIT = 60   # seconds; solution answers the example at once


def read_example(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError as error:
        raise Usage(f"cannot read the example {shown(path)}: {error.strerror}")


def answer_of(data, solution, what):
    """solution's answer to a valid input, as its digits."""
    try:
        run = solvers.run_once("solution", solution, data, TIME_LIMIT, prefix="tambril-package.")
    except subprocess.TimeoutExpired:
        raise Failure(f"solution ran longer than {TIME_LIMIT} s on {what}")
    except solvers.NotStarted as error:
        raise Failure(f"solution cannot be started: {error.strerror}")
    if run.answer is None:
        reason = run.stderr.decode("utf-8", "backslashreplace").strip()[:500]
        raise Failure(f"solution does not answer {what}" + (f": {reason}" if reason else ""))
    return str(run.answer).encode("ascii")
