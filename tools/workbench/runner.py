"""Running one program in a directory of its own: its wall time, CPU time
and peak memory, a time limit that stops it with everything it started, and a stop of
every running program at once on an interrupt."""

import os
import re
import resource
import signal
import subprocess
import threading
import time

from . import signals
from .errors import Interrupted

CAPTURE_LIMIT = 4096            # bytes kept of a solver's standard output, standard error, answer
GNU_TIME = "/usr/bin/time"


def find_gnu_time():
    """GNU time, when installed: it measures a solver's peak memory from a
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


class Captures:
    """The files that take a program's standard output and standard error,
    opened once and emptied before each run (opening files anew costs more
    than a small program's output), and the name of GNU time's report."""

    def __init__(self, prefix):
        self.out = open(prefix + ".stdout", "w+b")
        self.err = open(prefix + ".stderr", "w+b")
        self.memory = prefix + ".memory"

    def empty(self):
        for file in (self.out, self.err):
            file.seek(0)
            file.truncate()

    def close(self):
        self.out.close()
        self.err.close()


class Runner:
    """Starts programs in process groups of their own, stops one that runs over
    its time, and stops every running one at once on an interrupt."""

    def __init__(self, timeout, limit_text, gnu_time):
        self.timeout, self.limit_text, self.gnu_time = timeout, limit_text, gnu_time
        self.lock = threading.Lock()
        self.running = {}        # process id, whose group may still be killed: its deadline and time-out flag
        self.stopping = False
        # One thread stops every program that runs over its time: a timer
        # thread for each run would cost more than a small program's run.
        self.deadline_changed = threading.Condition(self.lock)
        self.watchdog = None
        signals.on_stop(self.stop_all)

    def watch(self):
        """Stops each running program at its deadline, for as long as this process runs."""
        with self.lock:
            while True:
                now = time.monotonic()
                for pid, (deadline, timed_out) in self.running.items():
                    if deadline <= now and not timed_out.is_set():
                        timed_out.set()
                        kill_group(pid)
                waiting = [deadline for deadline, timed_out in self.running.values() if not timed_out.is_set()]
                self.deadline_changed.wait(min(waiting) - now if waiting else None)

    def run(self, command, directory, captures, measured=True, keep=CAPTURE_LIMIT):
        """Runs command (a list) in directory with no standard input, its output
        into captures; returns a dict with status (exit status or None), signal,
        timed_out, start_error, stdout, stderr (their first keep bytes), seconds
        (wall time), cpu_seconds (user and system time of the program and the
        processes it waited for) and kib (peak resident memory, None when
        unknown or not measured)."""
        result = {"seconds": None, "cpu_seconds": None, "kib": None, "timed_out": False, "status": None,
                  "signal": None,
                  "start_error": None, "stdout": b"", "stderr": b"", "limit_text": self.limit_text}
        gnu_time = self.gnu_time if measured else None
        if gnu_time:
            command = [gnu_time, "-o", captures.memory, "-f", "%M", "--"] + command
        timed_out = threading.Event()
        captures.empty()
        with self.lock:
            if self.stopping:
                raise Interrupted()
            start = time.monotonic()
            try:
                process = subprocess.Popen(command, cwd=directory, stdin=subprocess.DEVNULL,
                                           stdout=captures.out, stderr=captures.err, start_new_session=True)
            except OSError as error:
                result["start_error"] = error.strerror
                return result
            pid = process.pid
            self.running[pid] = (start + self.timeout, timed_out)
            if self.watchdog is None:
                self.watchdog = threading.Thread(target=self.watch, daemon=True)
                self.watchdog.start()
            self.deadline_changed.notify()
        # Wait without reaping, so that the process id, and with it the group,
        # stays this program's until the watchdog can no longer kill it.
        while True:
            try:
                os.waitid(os.P_PID, pid, os.WEXITED | os.WNOWAIT)
                break
            except InterruptedError:
                continue
        with self.lock:
            del self.running[pid]
            if timed_out.is_set():
                kill_group(pid)   # whatever the program left running in its group
        _, wait_status, usage = os.wait4(pid, 0)
        process.returncode = os.waitstatus_to_exitcode(wait_status)   # reaped here, not by Popen
        result.update(seconds=time.monotonic() - start, timed_out=timed_out.is_set(),
                      cpu_seconds=usage.ru_utime + usage.ru_stime)
        if os.WIFEXITED(wait_status):
            result["status"] = os.WEXITSTATUS(wait_status)
        elif os.WIFSIGNALED(wait_status):
            result["signal"] = os.WTERMSIG(wait_status)
        if gnu_time:
            read_gnu_time(captures.memory, result)
        elif measured and usage.ru_maxrss > resource.getrusage(resource.RUSAGE_SELF).ru_maxrss:
            # Above this process's own peak, the figure can only be the program's.
            result["kib"] = usage.ru_maxrss
        result["stdout"] = os.pread(captures.out.fileno(), keep, 0)
        result["stderr"] = os.pread(captures.err.fileno(), CAPTURE_LIMIT, 0)
        return result

    def stop_all(self):
        with self.lock:
            self.stopping = True
            for pid in self.running:
                kill_group(pid)


def read_gnu_time(path, result):
    """The program's peak memory, and how it ended, from GNU time's report:
    time ends with the program's status, or 128 + the signal that ended it."""
    lines = (read_head(path) or b"").decode("latin-1").splitlines()
    if lines and lines[-1].strip().isdigit():
        result["kib"] = int(lines[-1])
    for line in lines:
        ended = re.fullmatch(r"Command terminated by signal ([0-9]+)", line.strip())
        if ended and result["status"] is not None:
            result["status"], result["signal"] = None, int(ended.group(1))


def kill_group(pid):
    try:
        os.killpg(pid, signal.SIGKILL)
    except OSError:
        pass


def read_head(path, limit=CAPTURE_LIMIT):
    try:
        with open(path, "rb") as file:
            return file.read(limit)
    except OSError:
        return None
