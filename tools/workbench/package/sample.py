"""The package's sample: the project's example input, with solution's answer
to it (judges show both to the contestants)."""

from .. import solvers
from ..errors import Failure, Usage
from ..limits import Limits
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
    run = solvers.run("solution", solution, data, Limits.of_wall(TIME_LIMIT), prefix="tambril-package.")
    if run.timed_out:
        raise Failure(f"solution ran longer than {TIME_LIMIT} s on {what}")
    if run.start_error:
        raise Failure(f"solution cannot be started: {run.start_error}")
    if run.answer is None:
        reason = run.stderr.decode("utf-8", "backslashreplace").strip()[:500]
        raise Failure(f"solution does not answer {what}" + (f": {reason}" if reason else ""))
    return str(run.answer).encode("ascii")
