"""Hand-made inputs: a plan's `file=PATH` tests, whose bytes are the input
as they are. Each file is looked at before any test is made (there, a
regular file that can be read, not too large) and read when its test is
made, never through a FIFO or a device that would block."""

import os
import stat

from ..errors import Failure
from ..names import shown

INPUT_LIMIT = 64 << 20    # bytes of an input: far above the largest valid one


def plan_relative(plan_path, path):
    """A path that a plan names, taken from the plan's folder unless absolute."""
    return os.path.join(os.path.dirname(plan_path), path)


def open_input(path):
    """(an open descriptor of the regular file at path, its size), or the
    reason it cannot be an input."""
    name = shown(path)
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
    except FileNotFoundError:
        return None, f"no such file {name}" if not os.path.islink(path) else f"{name} is a broken symbolic link"
    except OSError as error:
        return None, f"cannot read {name}: {error.strerror}"
    info = os.fstat(fd)
    if not stat.S_ISREG(info.st_mode):
        os.close(fd)
        return None, f"{name} is a folder, not a file" if stat.S_ISDIR(info.st_mode) else f"{name} is not a regular file"
    if info.st_size > INPUT_LIMIT:
        os.close(fd)
        return None, f"{name} is {info.st_size} bytes, above the {INPUT_LIMIT >> 20} MiB an input may be"
    return fd, None


def file_problems(plan_path, tests):
    """Why the plan's hand-made inputs cannot be read, as (line, reason)."""
    problems = []
    for test in tests:
        if test.file is None:
            continue
        fd, why = open_input(plan_relative(plan_path, test.file))
        if fd is None:
            problems.append((test.line, f"{plan_path}:{test.line}: test {test.name}: {why}"))
        else:
            os.close(fd)
    return problems


def read_input(plan_path, test):
    """The bytes of a test's hand-made input; Failure when it is no longer
    what it was when the plan was checked."""
    fd, why = open_input(plan_relative(plan_path, test.file))
    if fd is None:
        raise Failure(f"{plan_path}:{test.line}: {test.name}: {why}")
    try:
        with os.fdopen(fd, "rb") as file:
            os.set_blocking(file.fileno(), True)
            data = file.read(INPUT_LIMIT + 1)
    except OSError as error:
        raise Failure(f"{plan_path}:{test.line}: {test.name}: cannot read {shown(test.file)}: {error.strerror}")
    if len(data) > INPUT_LIMIT:
        raise Failure(f"{plan_path}:{test.line}: {test.name}: {shown(test.file)} grew above {INPUT_LIMIT >> 20} MiB")
    return data
