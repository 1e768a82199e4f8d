"""The one way the tools run a program: in a folder, or in a box of the
sandbox, under one Limits value (limits.py), its standard output (and
standard error, where asked) read meanwhile and kept up to a cap (a full
pipe would stop it), stopped at its CPU limit or its wall limit, and at its
end whatever it left is killed: its session, its control group. What it
used is measured from its group, the sandbox's keeper, GNU time's report
or the kernel's accounting of the reaped child, in that order.

How a run is isolated and measured is its isolation's: the tool's
Isolation (isolation.py) for candidates, Trusted for the tools' own
programs (solution, tambril, the explainer, the generators), which run
with the tool's rights under a wall limit alone."""

import os
import re
import resource
import selectors
import subprocess
import time

from .. import signals
from ..errors import Interrupted, SandboxFailure
from ..limits import box_limits
from .process import RUNNING, kill_group

GNU_TIME = "/usr/bin/time"
KEPT = 1 << 20                    # bytes of standard output kept where a caller names no other cap
PROCESSORS = os.cpu_count() or 1
signals.on_stop(RUNNING.stop_all)
CPU_CHECK = 0.01                  # seconds: the shortest wait between two looks at a run's CPU time


class Ended:
    """How a run ended, and what it used."""

    def __init__(self, isolation="none", wall_text=""):
        self.wall_seconds, self.cpu_seconds, self.peak_kib = 0.0, None, None
        self.wall_exceeded = self.cpu_exceeded = self.out_of_memory = False
        self.start_error = self.status = self.signal = None
        self.stdout = self.stderr = b""
        self.isolation = isolation
        self.wall_text = wall_text       # the wall limit it ran under, as the reports name it

    @property
    def returncode(self):
        """The status the way subprocess gives it: a signal as its negative."""
        return -self.signal if self.signal is not None else self.status


def find_gnu_time():
    """GNU time, when installed: it measures a program's peak memory from a
    small process. A child of this (much larger) Python process would inherit
    Python's own peak into its figure: the kernel keeps the peak of the image
    that exec replaces, and a fork or vfork child's image is Python's."""
    if not os.access(GNU_TIME, os.X_OK):
        return None
    try:
        version = subprocess.run([GNU_TIME, "--version"], stdin=subprocess.DEVNULL, capture_output=True,
                                 timeout=10)
    except (OSError, subprocess.SubprocessError):
        return None
    return GNU_TIME if b"GNU" in version.stdout + version.stderr else None


class Trusted:
    """The isolation of the tools' own programs: none. No group, no
    per-process limits; their peak memory from GNU time where it is given
    and the run is measured."""
    sandbox = "none"

    def __init__(self, gnu_time=None):
        self.gnu_time = gnu_time

    def new_group(self, limits):
        return None

    def command(self, argv, limits, group, time_report):
        """argv, under GNU time when it reports into time_report."""
        return [self.gnu_time, "-o", time_report, "-f", "%M", "--", *argv] if time_report else argv


def run(argv, folder, limits, isolation, stdin=None, keep=KEPT, errors=0, merge_errors=False, measured=True,
        env=None):
    """Runs argv in folder without a sandbox, in a session of its own and in
    a control group of its own where isolation makes one; stdin is an open
    file or None (nothing); keep bytes of its standard output are kept, and
    errors bytes of its standard error (none: dropped; likewise keep), or its standard
    error goes with its output (merge_errors); env, its environment where
    not the tool's. Interrupted once the tool is stopping."""
    if RUNNING.stopping:
        raise Interrupted()
    ended = Ended(isolation=isolation.sandbox, wall_text=limits.wall_text)
    group = isolation.new_group(limits)
    # Beside the folder, out of the program's reach.
    time_report = folder.rstrip("/") + ".time" if measured and isolation.gnu_time else None
    command = isolation.command(argv, limits, group, time_report)
    error_pipe = subprocess.STDOUT if merge_errors else subprocess.PIPE if errors else subprocess.DEVNULL
    start = time.monotonic()
    try:
        process = subprocess.Popen(command, cwd=folder, stdin=subprocess.DEVNULL if stdin is None else stdin,
                                   stdout=subprocess.PIPE if keep else subprocess.DEVNULL, stderr=error_pipe,
                                   start_new_session=True, env=env)
    except OSError as error:
        ended.start_error = error.strerror
        if group:
            group.remove()
        return ended
    pid = process.pid
    RUNNING.add(pid)
    outputs = {pipe: Output(pipe.fileno(), limit) for pipe, limit in ((process.stdout, keep), (process.stderr, errors))
               if pipe}
    try:
        # The pidfd tells the end of the program itself: its pipes can stay
        # open in a child it left behind.
        pidfd = os.pidfd_open(pid)
        try:
            watch(outputs.values(), pidfd, start, limits, group, ended)
        finally:
            os.close(pidfd)
        ended.wall_seconds = time.monotonic() - start
    finally:
        kill_group(pid)        # the process is not reaped yet, so its group id is still its own
        if group:
            group.end_all()
        _, wait_status, usage = os.wait4(pid, 0)
        process.returncode = os.waitstatus_to_exitcode(wait_status)   # reaped here, not by Popen
        RUNNING.discard(pid)
        for pipe, output in outputs.items():
            output.take()
            pipe.close()
        take_status(ended, wait_status)
        reported = read_small(time_report) if time_report else None
        if reported is not None:
            os.unlink(time_report)
        if measured:
            measure(ended, group, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, reported)
        elif group:
            group.remove()
    ended.stdout, ended.stderr = (outputs[pipe].kept() if pipe else b"" for pipe in (process.stdout, process.stderr))
    if RUNNING.stopping:
        raise Interrupted()
    return ended


def run_in_box(box, argv, limits, isolation, place, stdin_name, program, placed, merge_errors=False,
               box_size=None, keep=KEPT + 1, errors=0):
    """Runs argv (paths inside the sandbox) in a fresh box of box, the
    sandbox of the calling thread, with the files placed (descriptors)
    copied into it by the names in place, in a control group of its own
    where isolation has them, reading its standard output, keep bytes of it
    kept (and its standard error with it when merge_errors, else errors
    bytes of it on their own, none: dropped). (how it ended, its output, the
    box's folder or None.)"""
    ended = Ended(isolation=isolation.sandbox, wall_text=limits.wall_text)
    group = isolation.new_group(limits)
    read_end, write_end = os.pipe2(os.O_CLOEXEC)
    error_read = None
    if merge_errors:
        error_write = write_end
    elif errors:
        error_read, error_write = os.pipe2(os.O_CLOEXEC)
    else:
        error_write = os.open(os.devnull, os.O_WRONLY | os.O_CLOEXEC)
    joins = []
    try:
        joins = [os.open(path, os.O_WRONLY | os.O_CLOEXEC) for path in (group.join_files() if group else [])]
        RUNNING.add(box.pid)
        start = time.monotonic()
        box.start(argv, box_limits(limits, group, box_size), place, stdin_name, program, write_end, error_write,
                  placed, joins)
    except BaseException:
        os.close(read_end)
        if error_read is not None:
            os.close(error_read)
        if group:
            group.remove()
        RUNNING.discard(box.pid)
        raise
    finally:
        os.close(write_end)
        if error_write != write_end:
            os.close(error_write)
        for fd in joins:
            os.close(fd)
    output = Output(read_end, keep)
    outputs = [output] + ([Output(error_read, errors)] if error_read is not None else [])
    killed = True
    try:
        watch(outputs, box.ended(), start, limits, group, ended)
        ended.wall_seconds = time.monotonic() - start
        killed = ended.cpu_exceeded or ended.wall_exceeded
    finally:
        try:
            result, folder_fd = box.result(killed)
        except SandboxFailure:
            if group:
                group.remove()
            if RUNNING.stopping:
                raise Interrupted()
            raise
        finally:
            RUNNING.discard(box.pid)
            if group:
                group.end_all()
            for each in outputs:
                each.take()
                os.close(each.fd)
    if group is not None:
        measure(ended, group, None, None, None)
    else:
        ended.cpu_seconds = result["cpu_seconds"]
        ended.peak_kib = max(result["maxrss_kib"] or 0, result["sum_kib"] or 0) or None
        ended.out_of_memory = result["over"] == "memory"
        ended.cpu_exceeded = ended.cpu_exceeded or result["over"] == "cpu"
    if result["error"]:
        ended.start_error = result["error"]
    elif result["status"] is not None:
        take_status(ended, result["status"])
    if RUNNING.stopping:
        if folder_fd is not None:
            os.close(folder_fd)
        raise Interrupted()
    ended.stdout = output.kept()
    ended.stderr = outputs[1].kept() if len(outputs) > 1 else b""
    return ended, ended.stdout, folder_fd


def in_memory(data):
    """A file in memory that holds data, read from its start: a run's
    standard input, or what a box copies in."""
    fd = os.memfd_create("input", os.MFD_CLOEXEC)
    os.write(fd, data)
    os.lseek(fd, 0, os.SEEK_SET)
    return fd


def take_status(ended, wait_status):
    """The exit status or the signal of the run's first process."""
    if os.WIFSIGNALED(wait_status):
        ended.signal = os.WTERMSIG(wait_status)
        return
    ended.status = os.WEXITSTATUS(wait_status)


def watch(outputs, pidfd, start, limits, group, ended):
    """Waits for the end of the run, reading its outputs, or stops waiting at
    a limit. CPU time is looked at only when the run could have used up what
    is left of it: its processes cannot use more than every processor for
    the whole time."""
    wall_deadline = start + limits.wall_seconds
    cpu_check = start if group is not None else float("inf")     # when its CPU time is looked at next
    # poll(2): epoll would cost a descriptor and a call for each pipe, on every run
    with selectors.PollSelector() as selector:
        selector.register(pidfd, selectors.EVENT_READ)
        for output in outputs:
            selector.register(output.fd, selectors.EVENT_READ, output)
        while True:
            now = time.monotonic()
            if now >= wall_deadline:
                ended.wall_exceeded = True
                return
            if now >= cpu_check:
                used = group.cpu_seconds() or 0.0
                if used > limits.cpu_seconds:
                    ended.cpu_exceeded = True
                    return
                cpu_check = now + max(CPU_CHECK, (limits.cpu_seconds - used) / PROCESSORS)
            wake = min(cpu_check, wall_deadline)
            while (left := wake - time.monotonic()) > 0:
                for key, _ in selector.select(left):
                    if key.fd == pidfd:
                        return
                    if not key.data.take():
                        selector.unregister(key.fd)


GNU_TIME_SIGNAL = re.compile(r"Command terminated by signal ([0-9]+)")


def measure(ended, group, cpu_seconds, maxrss_kib, reported):
    """CPU time and peak memory of the run: from its control group, which
    holds every process of the run; else from the kernel's accounting of the
    reaped children (CPU time of those reaped, the peak of the largest) or
    GNU time's report of it (reported, its bytes), which also tells the
    signal that ended the program behind it."""
    if group is not None:
        ended.cpu_seconds = group.cpu_seconds()
        ended.peak_kib = group.peak_kib()
        ended.out_of_memory = group.out_of_memory()
        group.remove()
        return
    ended.cpu_seconds = cpu_seconds
    if reported is not None:
        lines = reported.decode("latin-1").splitlines()
        if lines and lines[-1].strip().isdigit():
            ended.peak_kib = int(lines[-1])
        for line in lines:
            killed = GNU_TIME_SIGNAL.fullmatch(line.strip())
            if killed and ended.status is not None:
                ended.status, ended.signal = None, int(killed.group(1))
    elif maxrss_kib > resource.getrusage(resource.RUSAGE_SELF).ru_maxrss:
        # Above the starting process's own peak, the figure can only be the
        # program's: a child inherits the peak of the image it was forked from.
        ended.peak_kib = maxrss_kib


def read_small(path):
    try:
        with open(path, "rb") as file:
            return file.read(4096)
    except OSError:
        return None


class Output:
    """One output pipe of a run: its first `limit` bytes are kept, the rest
    read and dropped."""

    def __init__(self, fd, limit):
        self.fd, self.limit, self.chunks, self.size = fd, limit, [], 0
        os.set_blocking(self.fd, False)

    def take(self):
        """Reads what the pipe holds now; False at its end."""
        while True:
            try:
                data = os.read(self.fd, 1 << 16)
            except BlockingIOError:
                return True
            if not data:
                return False
            if self.size < self.limit:
                self.chunks.append(data)
                self.size += len(data)

    def kept(self):
        return b"".join(self.chunks)[:self.limit]
