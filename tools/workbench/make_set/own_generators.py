"""A setter's own generators: a plan's `run=PATH ARG...` tests. Each
generator is prepared once, as check-tests prepares a candidate (a script
with a #! line, a machine program, or a C++ source compiled in the
sandbox), and runs as a candidate does: in a box of the sandbox that
shows it the system's folders and its own file alone, nothing of the
plan's folder, under limits of CPU time and memory. Its standard output is
the test's input. It is run twice, and the two outputs must be the same
bytes: a set is made again from its plan wherever it is needed."""

import os
import signal
import tempfile

from ..errors import Failure, SandboxFailure, Usage
from ..judge import candidates, judging
from ..limits import seconds_text
from ..names import shown
from ..run import engine
from .input_files import INPUT_LIMIT, plan_relative

ERROR_LIMIT = 64 << 10     # bytes of its standard error kept, to show when it fails
RUNS = "the plan's own generators"
CHUNK = 1 << 16


class Generators:
    """The plan's own generators, prepared, and where they run: a scratch
    folder and the sandbox, made only for a plan that has run= tests and
    removed at the end whatever happens."""

    def __init__(self, plan_path, tests, use_sandbox, build, limits):
        """limits: those of each run (limits.Limits, its wall limit a candidate's)."""
        self.plan_path, self.limits = plan_path, limits
        self.tests = [test for test in tests if test.run is not None]
        self.use_sandbox, self.build = use_sandbox, build
        self.workspace = self.isolation = None
        self.prepared = {}

    def __enter__(self):
        """Usage, every line named, when a generator cannot be run: there is
        no sandbox (and no --no-sandbox), or one cannot be prepared."""
        # The scratch folders and the sandbox are judging's, as a candidate's.
        self.workspace = judging.Workspace(self.use_sandbox, self.build, "make-set", RUNS).__enter__()
        self.isolation, self.built, self.runs = self.workspace.isolation, self.workspace.build, self.workspace.runs
        try:
            self.prepare_all()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exception):
        if self.workspace:
            self.workspace.__exit__()

    def prepare_all(self):
        """Each generator prepared once, however many tests run it."""
        problems, reasons = [], {}
        for test in self.tests:
            path = plan_relative(self.plan_path, test.run)
            if path not in self.prepared and path not in reasons:
                try:
                    candidate = candidates.prepare(path, shown(path), None, self.built, self.isolation)
                    if candidate.command is None:
                        reasons[path] = f"{shown(path)} does not compile:\n" + candidate.build_error.rstrip()
                    else:
                        self.prepared[path] = candidate
                except Usage as reason:
                    reasons[path] = str(reason)
            if path in reasons:
                problems.append(f"{self.plan_path}:{test.line}: test {test.name}: {reasons[path]}")
        if problems:
            raise Usage("\n".join(problems))

    def generate(self, test):
        """The input the test's generator writes, the same bytes on two runs."""
        where = f"{self.plan_path}:{test.line}: {test.name}"
        path = plan_relative(self.plan_path, test.run)
        candidate = self.prepared[path]
        first, second = (self.output(candidate, test, where, path) for _ in range(2))
        if first != second:
            raise Failure(f"{where}: {shown(path)} writes other bytes when run again with the same arguments: "
                          + difference(first, second))
        return first

    def output(self, candidate, test, where, path):
        try:
            ended = self.run(candidate, list(test.arguments))
        except SandboxFailure as failure:
            raise Failure(f"{where}: the sandbox failed: {failure}")
        why = self.failure(ended)
        if why:
            said = ended.stderr.decode("utf-8", "backslashreplace").strip()
            said = said if len(said) <= 2000 else said[:2000] + " ..."
            raise Failure(f"{where}: {shown(path)} failed ({why})" + (f": {said}" if said else ""))
        return ended.stdout

    def run(self, candidate, arguments):
        """One run, in a box of the sandbox, else (--no-sandbox) in a scratch
        folder of its own with the user's rights."""
        keep = INPUT_LIMIT + 1
        if self.isolation.sandboxes:
            box = self.isolation.sandboxes.for_run(candidate.bound)
            ended, _, folder = engine.run_in_box(box, candidate.box_command + arguments, self.limits, self.isolation,
                                                 [], None, candidate.program, [], keep=keep, errors=ERROR_LIMIT)
            if folder is not None:
                os.close(folder)
            return ended
        folder = tempfile.mkdtemp(prefix="run.", dir=self.runs)
        try:
            return engine.run(candidate.command + arguments, folder, self.limits, self.isolation, keep=keep,
                              errors=ERROR_LIMIT)
        finally:
            candidates.remove_folder(folder)

    def failure(self, ended):
        """Why a run gives no input, or None."""
        limits = self.limits
        if ended.cpu_exceeded or ended.signal == signal.SIGXCPU:
            return f"stopped at its limit of {seconds_text(limits.cpu_seconds)} of CPU time"
        if ended.wall_exceeded:
            return f"still running after {seconds_text(limits.wall_seconds)}"
        if ended.out_of_memory:
            return f"stopped at its limit of {limits.memory_mib} MiB"
        if ended.start_error:
            return f"cannot be started: {ended.start_error}"
        if ended.signal is not None:
            try:
                return f"ended by {signal.Signals(ended.signal).name}"
            except ValueError:
                return f"ended by signal {ended.signal}"
        if ended.status:
            return f"exit status {ended.status}"
        if len(ended.stdout) > INPUT_LIMIT:
            return f"it wrote more than the {INPUT_LIMIT >> 20} MiB an input may be"
        return None


def difference(first, second):
    """Where two outputs part, as said to the user: both lengths, and the
    first byte (counted from 1) at which they differ."""
    sizes = f"{len(first)} and {len(second)} bytes"
    common = min(len(first), len(second))
    at = 0
    while at < common and first[at:at + CHUNK] == second[at:at + CHUNK]:
        at += CHUNK
    at = min(at, common)
    while at < common and first[at] == second[at]:
        at += 1
    if at == common:
        return f"{sizes}, the same up to the end of the shorter"
    return f"{sizes}, first different at byte {at + 1}"
