"""How candidate runs are isolated, limited and measured, decided once a
tool run: the sandbox (bubblewrap; without it, or where it cannot start,
candidates are not run at all unless the user says --no-sandbox), a
control group a run (where this tool may make one) or else the limits of
each process and the sums that the sandbox's keeper takes.

In the sandbox, its process 1 puts each run into its group and its box
sets the limits (sandbox_run). Without one, command() wraps the argv in a
small shell that joins the group and sets the limits, then execs the
candidate; where no group measures such a run, GNU time reports its peak
memory."""

import os
import shutil

from . import cgroup
from .. import programs
from ..errors import SandboxFailure, Usage
from ..limits import FILE_SIZE_LIMIT, PROCESS_LIMIT
from .engine import find_gnu_time
from .sandboxed import Sandboxes

# $@: the cgroup.procs files to join, --, RLIMIT_CPU seconds, RLIMIT_FSIZE in
# 512-byte blocks, RLIMIT_AS in KiB or -, the command. Exit status 125 when
# it cannot (a group gone, a limit refused).
TRAMPOLINE = ('for f do shift; [ "$f" = -- ] && break; echo 0 > "$f" || exit 125; done; '
              'ulimit -t "$1" && ulimit -f "$2" || exit 125; [ "$3" = - ] || ulimit -v "$3" || exit 125; '
              'shift 3; exec "$@"')
SHELL = "/bin/sh"
NOT_WITHOUT = "give --no-sandbox to run them with your rights instead"
PROGRAMS_FOLDER = "programs"


class Isolation:
    def __init__(self, use_sandbox, build, scratch_root, runs="the candidates"):
        """Finds the sandbox and proves it can run a box, once; Usage, with
        the reason and the remedy, when it cannot and the user did not give
        --no-sandbox (runs: what would run in it, as the reason names it).
        The candidates' programs are copied under scratch_root."""
        self.sandboxes = None
        self.programs = os.path.join(scratch_root, PROGRAMS_FOLDER)
        os.mkdir(self.programs)
        os.chmod(self.programs, 0o755)     # the boxes' user reads each program through it
        if use_sandbox:
            bwrap = shutil.which("bwrap")
            if bwrap is None:
                raise Usage(f"no sandbox for {runs}: bubblewrap (bwrap) is not installed; install it "
                            f"(apt-get install bubblewrap), or {NOT_WITHOUT}")
            helper = programs.locate(["sandbox_run"], build)["sandbox_run"]
        self.layout = cgroup.find()
        self.gnu_time = None if self.layout else find_gnu_time()
        version = self.layout.version if self.layout else None
        self.measured_by, self.memory_limit_by = version or "rusage", version or "address space"
        if use_sandbox:
            self.sandboxes = Sandboxes(bwrap, helper, self.programs, self.sandbox_home())
            try:
                self.sandboxes.prove()
            except SandboxFailure as failure:
                self.close()
                raise Usage(f"no sandbox for {runs}: {failure}; they run only in one, or {NOT_WITHOUT}")
        self.sandbox = "bubblewrap" if self.sandboxes else "none"

    def describe(self):
        """The facts a report states about every run."""
        return {"sandbox": self.sandbox, "sandbox_missing": None if self.sandboxes else "--no-sandbox",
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
        if time_report:     # given only where no group measures the run
            wrapped = [self.gnu_time, "-o", time_report, "-f", "%M", "--", *wrapped]
        return wrapped

    def sandbox_home(self):
        """The cgroup.procs files of the group the sandboxes' processes 1 live
        in, out of every run's group; none where there is no such group."""
        try:
            return self.layout.home_files() if self.layout else []
        except OSError:
            return []

    def close(self):
        if self.sandboxes:
            self.sandboxes.close()
        if self.layout:
            self.layout.close()


def sandbox_words(facts):
    """How the runs were isolated, as the reports say it: (a phrase for a
    line of text, a sentence for the page)."""
    if facts.get("sandbox") == "bubblewrap":
        return ("in a bubblewrap sandbox",
                "Each run in a bubblewrap sandbox: the system's folders read-only, its own program and a fresh "
                "folder holding its input, a private /tmp, no network, a user and namespaces of its own.")
    return (f"without a sandbox, with your rights ({facts.get('sandbox_missing')})",
            f"Runs without a sandbox, with your rights: {facts.get('sandbox_missing')}.")


def measured_words(facts):
    """How the figures were measured and the memory limited, as the reports
    say it: (a phrase, a sentence for the page, a note on the memory limit or None)."""
    measured = facts.get("measured_by")
    boxed = facts.get("sandbox") == "bubblewrap"
    how = ""           # what the page's sentence says beyond the phrase
    if measured != "rusage":
        phrase = f"measured by a control group ({measured})"
    elif boxed:
        phrase = "measured over every process of the run by the sandbox"
        how = ": the reaped ones and, every 10 ms, the live ones"
    else:
        phrase = "measured from the reaped processes"
    note = None
    if facts.get("memory_limit_by") == "address space":
        each = " of each process and a sum over them" if boxed else ""
        note = f"the memory limit is an address-space limit{each}: a failed allocation may show as a RUN-TIME ERROR"
    return phrase, f"CPU time and peak memory {phrase}{how}.", note
