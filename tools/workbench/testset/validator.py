"""The built input validator (tools/input_validator of a build, or the
installed helper): it checks each input as it is packed, as the judges'
checkers will (a valid one must get exit status 42, an invalid one 43), and
its --figures tell make-set which subtasks a test meets."""

import json
import os

from ..errors import Failure
from ..limits import Limits
from ..run import engine

ACCEPTED, REJECTED = 42, 43
TIME_LIMIT = 60   # seconds; the largest input takes milliseconds


def run(validator, data, what, arguments=()):
    given = engine.in_memory(data)
    try:
        done = engine.run([validator, *arguments], ".", Limits.of_wall(TIME_LIMIT), engine.Trusted(), stdin=given,
                          keep=1 << 20, errors=1 << 20, measured=False)
    finally:
        os.close(given)
    if done.wall_exceeded:
        raise Failure(f"the input validator ran longer than {TIME_LIMIT} s on {what}")
    if done.start_error:
        raise Failure(f"the input validator cannot be started: {done.start_error}")
    return done


def verdict(validator, data, what, flags=()):
    """(exit status, its reason on standard error) for one input, under a
    subtask's flags where given."""
    done = run(validator, data, what, flags)
    return done.returncode, done.stderr.decode("utf-8", "backslashreplace").strip()


def figures(validator, data, what, layout=None):
    """What the subtask flags look at, for an input in the canonical layout
    (or else in layout(data)): {"n", "m", "marked", "forest", "bipartite",
    "connected", "isolated"}. The input is tried as it is first: one the
    validator takes is in that layout already, its own canonical form, so
    most inputs are read once and never rewritten."""
    done = run(validator, data, what, ["--figures"])
    if done.returncode == REJECTED and layout is not None:
        done = run(validator, layout(data), what, ["--figures"])
    reason = done.stderr.decode("utf-8", "backslashreplace").strip()
    if done.returncode != ACCEPTED:
        raise Failure(f"the input validator refuses {what} (exit status {done.returncode}): {reason}")
    try:
        return json.loads(done.stdout)
    except ValueError:
        raise Failure(f"the input validator's figures of {what} are not JSON: {done.stdout[:200]!r}")


def check_valid(validator, data, what):
    status, reason = verdict(validator, data, what)
    if status != ACCEPTED:
        raise Failure(f"the input validator refuses {what} (exit status {status}): {reason}")


def check_invalid(validator, data, what):
    status, reason = verdict(validator, data, what)
    if status != REJECTED:
        detail = "accepts it" if status == ACCEPTED else f"ends with exit status {status}, not 43"
        raise Failure(f"{what} is invalid, but the input validator {detail}" + (f": {reason}" if reason else ""))
