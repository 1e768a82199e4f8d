"""The package's sample: the project's example input, with solution's answer
to it (judges show both to the contestants)."""

import os
import re
import shutil
import subprocess
import tempfile

from ..errors import Failure, Usage
from ..names import shown

TIME_LIMIT = 60   # seconds; solution answers the example at once
ANSWER = re.compile(rb"(0|[1-9][0-9]*)\r\n")


def read_example(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError as error:
        raise Usage(f"cannot read the example {shown(path)}: {error.strerror}")


def answer_of(data, solution, what):
    """solution's answer to a valid input, as its digits."""
    scratch = tempfile.mkdtemp(prefix="tambril-package.")
    try:
        with open(os.path.join(scratch, "tambril.dat"), "wb") as file:
            file.write(data)
        try:
            run = subprocess.run([solution], cwd=scratch, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, timeout=TIME_LIMIT, check=False)
        except subprocess.TimeoutExpired:
            raise Failure(f"solution ran longer than {TIME_LIMIT} s on {what}")
        except OSError as error:
            raise Failure(f"solution cannot be started: {error.strerror}")
        try:
            with open(os.path.join(scratch, "tambril.sol"), "rb") as file:
                written = file.read(100)
        except OSError:
            written = b""
        match = ANSWER.fullmatch(written)
        if run.returncode != 0 or not match:
            reason = run.stderr.decode("utf-8", "backslashreplace").strip()[:500]
            raise Failure(f"solution does not answer {what}" + (f": {reason}" if reason else ""))
        return match.group(1)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
