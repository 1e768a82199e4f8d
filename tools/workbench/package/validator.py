"""The input validator: its source goes into every package, and the built one
(tools/input_validator of a build, or the installed helper) checks each
input as it is packed, as the judges' checkers will: a valid one must get
exit status 42, an invalid one 43."""

import os

from ..errors import Failure
from ..limits import Limits
from ..run import engine

ACCEPTED, REJECTED = 42, 43
TIME_LIMIT = 60   # seconds; the largest input takes milliseconds


def verdict(validator, data, what):
    """(exit status, its reason on standard error) for one input."""
    given = os.memfd_create("input", os.MFD_CLOEXEC)
    try:
        os.write(given, data)
        os.lseek(given, 0, os.SEEK_SET)
        run = engine.run([validator], ".", Limits.of_wall(TIME_LIMIT), engine.Trusted(), stdin=given,
                         errors=1 << 20, measured=False)
    finally:
        os.close(given)
    if run.wall_exceeded:
        raise Failure(f"the input validator ran longer than {TIME_LIMIT} s on {what}")
    if run.start_error:
        raise Failure(f"the input validator cannot be started: {run.start_error}")
    return run.returncode, run.stderr.decode("utf-8", "backslashreplace").strip()


def check_valid(validator, data, what):
    status, reason = verdict(validator, data, what)
    if status != ACCEPTED:
        raise Failure(f"the input validator refuses {what} (exit status {status}): {reason}")


def check_invalid(validator, data, what):
    status, reason = verdict(validator, data, what)
    if status != REJECTED:
        detail = "accepts it" if status == ACCEPTED else f"ends with exit status {status}, not 43"
        raise Failure(f"{what} is invalid, but the input validator {detail}" + (f": {reason}" if reason else ""))
