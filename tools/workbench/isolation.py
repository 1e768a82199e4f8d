"""How candidate runs are isolated, limited and measured, decided once a
tool run: the sandbox (bubblewrap, unless it cannot start or --no-sandbox),
a control group a run (where this tool may make one) or else the kernel's
accounting of reaped children and an address-space limit.

command() wraps a candidate's argv: a small shell joins the run's control
group and sets the per-process limits (CPU seconds as a backstop, the size
of a file written, the address space where no group limits memory), then
execs the sandbox, which execs the candidate."""

import os
import sys

from . import cgroup, sandbox
from .limits import FILE_SIZE_LIMIT, PROCESS_LIMIT, TMP_SIZE
from .runner import find_gnu_time

# $@: the cgroup.procs files to join, --, RLIMIT_CPU seconds, RLIMIT_FSIZE in
# 512-byte blocks, RLIMIT_AS in KiB or -, the command. Exit status 125 when
# it cannot (a group gone, a limit refused).
TRAMPOLINE = ('for f do shift; [ "$f" = -- ] && break; echo 0 > "$f" || exit 125; done; '
              'ulimit -t "$1" && ulimit -f "$2" || exit 125; [ "$3" = - ] || ulimit -v "$3" || exit 125; '
              'shift 3; exec "$@"')
SHELL = "/bin/sh"
TEMPORARY_ROOT = "/tmp"       # the sandbox's private /tmp hides what lies under it outside


class Isolation:
    def __init__(self, use_sandbox, warn):
        """Probes once; warn(line) is told, once, when the sandbox cannot start."""
        self.bwrap, self.why_not = (None, "--no-sandbox") if not use_sandbox else sandbox.probe()
        if self.bwrap is None and use_sandbox:
            warn(f"no sandbox for the candidates: {self.why_not}; they run with your rights")
        self.layout = cgroup.find()
        self.gnu_time = None if self.layout else find_gnu_time()

    @property
    def sandbox(self):
        return "bubblewrap" if self.bwrap else "none"

    @property
    def measured_by(self):
        return self.layout.version if self.layout else "rusage"

    @property
    def memory_limit_by(self):
        return self.layout.version if self.layout else "address space"

    def describe(self):
        """The facts a report states about every run."""
        return {"sandbox": self.sandbox, "sandbox_missing": None if self.bwrap else self.why_not,
                "measured_by": self.measured_by, "memory_limit_by": self.memory_limit_by}

    def new_group(self, limits):
        """A control group for one run, or None where none can be made."""
        if self.layout is None:
            return None
        try:
            return self.layout.new_group(limits.memory_bytes, PROCESS_LIMIT)
        except OSError:
            return None

    def command(self, argv, folder, limits, group, time_report):
        """The argv that runs argv in folder under limits, in group (or None)."""
        if self.bwrap:
            argv = sandbox_command(self.bwrap, folder, argv)
        address_space = "-" if group else str(limits.memory_bytes >> 10)
        wrapped = [SHELL, "-c", TRAMPOLINE, "sh", *(group.join_files() if group else []), "--",
                   str(limits.cpu_rlimit), str(FILE_SIZE_LIMIT // 512), address_space, *argv]
        if group is None and self.gnu_time and time_report:
            wrapped = [self.gnu_time, "-o", time_report, "-f", "%M", "--", *wrapped]
        return wrapped

    def close(self):
        if self.layout:
            self.layout.close()


def hidden_under_tmp(argv):
    """What the sandbox's private /tmp would hide of the program files in argv
    that lie under /tmp, to be bound in read-only: the folder of each (a
    script may use a file beside it), or the file alone when it lies in /tmp
    itself."""
    shown = []
    for argument in argv:
        if os.path.isabs(argument) and argument.startswith(TEMPORARY_ROOT + "/") and os.path.exists(argument):
            folder = os.path.dirname(argument)
            path = argument if folder == TEMPORARY_ROOT else folder
            if path not in shown:
                shown.append(path)
    return shown


def sandbox_command(bwrap, folder, argv):
    binds = []
    for shown in hidden_under_tmp(argv):
        binds += ["--ro-bind", shown, shown]
    return sandbox.command(bwrap, folder, TMP_SIZE, binds, argv)


def stderr_warning(prog):
    def warn(line):
        sys.stderr.write(f"{prog}: {line}\n")
    return warn
