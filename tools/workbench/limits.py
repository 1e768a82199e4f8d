"""The limits of a candidate's run, as a judge sets them: CPU time, memory,
and the bounds that keep one run from harming the machine (wall time, the
size of a file it writes, its private /tmp, its number of processes).

The time limit is CPU time, user and system, of every process of the run;
the wall limit above it only stops a run that sleeps or waits, so it is
generous. The memory limit is the run's peak resident memory."""

import collections
import math
import re

from .errors import Usage

DEFAULT_TIME_LIMIT = 2.0          # CPU seconds a run
DEFAULT_MEMORY_LIMIT = 256        # MiB a run
# What solution and tambril need on the largest inputs (N = 2000, M = 200000;
# N = 2000 without edges): a peak of 3.3 and 1.8 MiB as GNU time measures
# it, 2.8 and 1.0 MiB as a run's control group does. The one statement of
# that figure: a limit below it could not even run the reference, so it is
# refused as a mistake.
SOLVERS_NEED_MIB = 4
FILE_SIZE_LIMIT = 64 << 20        # bytes of one file a candidate writes (its answer is read up to 1 MiB)
TMP_SIZE = 64 << 20               # bytes of the private /tmp inside the sandbox
BOX_SIZE = 128 << 20              # bytes of a run's own folder inside the sandbox: its input, and files up to FILE_SIZE_LIMIT
BOX_FILES = 4096                  # files and folders in each of the two
PROCESS_LIMIT = 128               # processes and threads of one run, where a control group counts them


# wall: a wall limit of its own, in seconds as the user wrote them. A named
# tuple, not a dataclass: every tool reads it, and dataclasses is slow to import.
class Limits(collections.namedtuple("Limits", "cpu_seconds memory_mib wall",
                                    defaults=(DEFAULT_TIME_LIMIT, DEFAULT_MEMORY_LIMIT, None))):
    __slots__ = ()

    @classmethod
    def of_wall(cls, seconds):
        """The limits of one of the tools' own programs: a wall limit alone
        (seconds, a number or the user's text), which nothing else limits."""
        return cls(wall=seconds if isinstance(seconds, str) else f"{seconds:g}")

    @property
    def wall_seconds(self):
        """Wall time after which a run is stopped whatever its CPU time:
        three times the CPU limit and a second more, so that a program that
        has the processor to itself never meets it first."""
        return float(self.wall) if self.wall is not None else 3 * self.cpu_seconds + 1

    @property
    def wall_text(self):
        return f"{self.wall} s" if self.wall is not None else seconds_text(self.wall_seconds)

    @property
    def memory_bytes(self):
        return self.memory_mib << 20

    @property
    def cpu_rlimit(self):
        """Whole seconds of RLIMIT_CPU for each process: a backstop above the
        limit, so that the measured total decides, not the kernel's signal."""
        return math.ceil(self.cpu_seconds) + 1

    def text(self):
        return f"{seconds_text(self.cpu_seconds)} CPU, {self.memory_mib} MiB"


def seconds_text(seconds):
    return f"{seconds:g} s"


def time_limit(option, text):
    """CPU seconds from an option's value: a number above 0 (such as 2 or 0.5)."""
    if not re.fullmatch(r"[0-9]{1,6}(\.[0-9]{1,3})?", text) or float(text) <= 0:
        raise Usage(f"{option} must be a number of seconds above 0, such as 2 or 0.5")
    return float(text)


def memory_limit(option, text):
    """MiB from an option's value: a whole number, at least what the solvers need."""
    if not re.fullmatch(r"[0-9]{1,7}", text) or int(text) <= 0:
        raise Usage(f"{option} must be a whole number of MiB above 0, such as 256")
    if int(text) < SOLVERS_NEED_MIB:
        raise Usage(f"{option} {text} is below the {SOLVERS_NEED_MIB} MiB that solution and tambril need "
                    "on the largest input")
    return int(text)


def box_limits(limits, group, box_size=None):
    """The limits of one sandboxed run as the sandbox takes them: where a
    control group measures and limits the run, no address-space limit and
    no totals of the keeper's; box_size, where given, the size of its folder
    and of its /tmp alike."""
    return {"cpu_rlimit": limits.cpu_rlimit, "address_space": 0 if group else limits.memory_bytes,
            "file_size": FILE_SIZE_LIMIT, "processes": PROCESS_LIMIT, "box_size": box_size or BOX_SIZE,
            "tmp_size": box_size or TMP_SIZE, "inodes": BOX_FILES, "cpu_total_us": 0 if group else
            round(limits.cpu_seconds * 1e6), "memory_total": 0 if group else limits.memory_bytes}
