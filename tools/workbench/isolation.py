"""How candidate runs are isolated, limited and measured, decided once a
tool run: the sandbox (bubblewrap, unless it cannot start or --no-sandbox),
a control group a run (where this tool may make one) or else the kernel's
accounting of reaped children and an address-space limit.

Each run joins its control group and gets its per-process limits (CPU
seconds as a backstop, the size of a file written, the address space where
no group limits memory) before the candidate starts: in a sandbox its
process 1 does it (sandboxed.py); without one, command() wraps the argv in a
small shell that does it, then execs the candidate. Where no group measures
the run, GNU time reports its peak memory."""

import sys

from . import cgroup, sandbox
from .limits import FILE_SIZE_LIMIT, PROCESS_LIMIT
from .runner import find_gnu_time
from .sandboxed import Sandboxes

# $@: the cgroup.procs files to join, --, RLIMIT_CPU seconds, RLIMIT_FSIZE in
# 512-byte blocks, RLIMIT_AS in KiB or -, the command. Exit status 125 when
# it cannot (a group gone, a limit refused).
TRAMPOLINE = ('for f do shift; [ "$f" = -- ] && break; echo 0 > "$f" || exit 125; done; '
              'ulimit -t "$1" && ulimit -f "$2" || exit 125; [ "$3" = - ] || ulimit -v "$3" || exit 125; '
              'shift 3; exec "$@"')
SHELL = "/bin/sh"
REPORT_FD = 3                 # where GNU time writes its report in a sandboxed run (sandbox_init.REPORT_FD)


class Isolation:
    def __init__(self, use_sandbox, warn):
        """Probes once; warn(line) is told, once, when the sandbox cannot start."""
        self.bwrap, self.why_not = (None, "--no-sandbox") if not use_sandbox else sandbox.probe()
        if self.bwrap is None and use_sandbox:
            warn(f"no sandbox for the candidates: {self.why_not}; they run with your rights")
        self.layout = cgroup.find()
        self.gnu_time = None if self.layout else find_gnu_time()
        self.sandboxes = Sandboxes(self.bwrap, self.sandbox_home()) if self.bwrap else None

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

    def command(self, argv, limits, group, time_report):
        """The argv that runs argv without a sandbox under limits, in group (or None)."""
        address_space = "-" if group else str(limits.memory_bytes >> 10)
        wrapped = [SHELL, "-c", TRAMPOLINE, "sh", *(group.join_files() if group else []), "--",
                   str(limits.cpu_rlimit), str(FILE_SIZE_LIMIT // 512), address_space, *argv]
        if group is None and self.gnu_time and time_report:
            wrapped = [self.gnu_time, "-o", time_report, "-f", "%M", "--", *wrapped]
        return wrapped

    def sandboxed_command(self, argv, group, reported):
        """The argv a sandbox runs for argv: under GNU time, which writes its
        report to REPORT_FD, when reported and no group measures the run."""
        if group is None and self.gnu_time and reported:
            return [self.gnu_time, "-o", f"/dev/fd/{REPORT_FD}", "-f", "%M", "--", *argv]
        return list(argv)

    def rlimits(self, limits, group):
        """The per-process limits a sandbox sets beside the size of a file:
        CPU seconds, bytes of address space (None where the group limits memory)."""
        return [limits.cpu_rlimit, None if group else limits.memory_bytes]

    def sandbox_home(self):
        """The cgroup.procs files of the group the sandboxes' processes 1 live
        in, out of every run's group; none where there is no such group."""
        if self.layout is None:
            return []
        try:
            return self.layout.home_files()
        except OSError:
            return []

    def close(self):
        if self.sandboxes:
            self.sandboxes.close()
        if self.layout:
            self.layout.close()


def stderr_warning(prog):
    def warn(line):
        sys.stderr.write(f"{prog}: {line}\n")
    return warn
