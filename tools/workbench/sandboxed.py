"""The tool's side of the long-lived sandboxes that candidate runs go to: one
a thread that judges (a sandbox is bound to the thread that started it, as
bwrap dies with it), each with a scratch folder of its own under the runs'
scratch root, started on its first run and again when a run needs a program
folder under /tmp that it does not show, or left it unfit for the next.

A run is asked of the sandbox's process 1 (sandbox_init.py, whose docstring
has the messages) with the files it needs passed along: the input, the
write end of the output pipe, the report file, the run's cgroup.procs files.
Sandbox.ended() is readable when the run has ended; result() gives how."""

import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading

from . import sandbox
from .limits import FILE_SIZE_LIMIT, TMP_SIZE

INIT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sandbox_init.py")
START_TIMEOUT = 30                # seconds for a sandbox to say it is ready
KILL_TIMEOUT = 10                 # seconds for a killed run to be reported ended
TEMPORARY_ROOT = "/tmp"           # the sandbox's private /tmp hides what lies under it outside
MESSAGE_LIMIT = 1 << 16


class SandboxFailure(RuntimeError):
    """The sandbox could not start, or ended without being asked to."""


def hidden_under_tmp(paths):
    """What the sandbox's private /tmp would hide of the files named by
    paths that lie under /tmp, to be bound in read-only: the folder of each
    (a script may use a file beside it), or the file alone when it lies in
    /tmp itself."""
    shown = []
    for argument in paths:
        if os.path.isabs(argument) and argument.startswith(TEMPORARY_ROOT + "/") and os.path.exists(argument):
            folder = os.path.dirname(argument)
            path = argument if folder == TEMPORARY_ROOT else folder
            if path not in shown:
                shown.append(path)
    return shown


def interpreter_paths():
    """The files the sandbox's process 1 needs to start: Python and its own
    code, which may lie under /tmp (a virtual environment, a checkout)."""
    return [sys.executable, INIT, os.__file__]


class Sandbox:
    """One long-lived sandbox: bwrap, and its process 1 on the other end of a socket."""

    def __init__(self, bwrap, scratch_root, shown, homes):
        """homes: the cgroup.procs files of the group its process 1 lives in, if any."""
        self.shown = list(shown)
        self.folder = tempfile.mkdtemp(prefix="sandbox.", dir=scratch_root)
        self.control, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        self.tainted = None             # why it may not serve another run
        argv = sandbox.command(bwrap, self.folder, TMP_SIZE, self.shown,
                               [sys.executable, "-I", "-S", INIT, str(theirs.fileno()), self.folder, *self.shown])
        try:
            self.process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL, pass_fds=[theirs.fileno()],
                                            start_new_session=True)
        except OSError as error:
            self.control.close()
            raise SandboxFailure(f"bwrap cannot be started: {error.strerror}")
        finally:
            theirs.close()
        home_files = []
        try:
            home_files = [os.open(path, os.O_WRONLY | os.O_CLOEXEC) for path in homes]
            self.send({"op": "hello", "env": dict(os.environ), "file_size": FILE_SIZE_LIMIT}, home_files)
            ready = self.receive(START_TIMEOUT)
        except (SandboxFailure, OSError) as error:
            self.close()
            if isinstance(error, SandboxFailure):
                raise
            raise SandboxFailure(f"the sandbox cannot join its group: {error.strerror}")
        finally:
            for fd in home_files:
                os.close(fd)
        if ready is None or ready.get("op") != "ready" or ready.get("tainted"):
            self.close()
            raise SandboxFailure("the sandbox did not start" + (f": {ready['tainted']}" if ready else ""))

    @property
    def pid(self):
        return self.process.pid

    def shows(self, paths):
        return all(path in self.shown for path in paths)

    def send(self, message, fds=()):
        try:
            socket.send_fds(self.control, [json.dumps(message).encode()], list(fds))
        except OSError as error:
            raise self.failed(f"the sandbox ended: {error.strerror}")

    def receive(self, timeout=None):
        """The next message, or None at the end of the socket; SandboxFailure
        when none comes within timeout seconds."""
        self.control.settimeout(timeout)
        try:
            data = self.control.recv(MESSAGE_LIMIT)
        except socket.timeout:
            raise self.failed(f"the sandbox did not answer within {timeout} s")
        except OSError as error:
            raise self.failed(f"the sandbox ended: {error.strerror}")
        return json.loads(data) if data else None

    def failed(self, why):
        """A sandbox that failed once is killed and never asked again: a late
        answer would be taken for the next run's."""
        self.tainted = why
        kill_session(self.pid)
        return SandboxFailure(why)

    def start(self, argv, folder, rlimits, stdin, stdout, report, groups):
        """Starts a run of argv in folder; the files are passed, not kept."""
        files = [stdin, stdout] + ([report] if report is not None else []) + list(groups)
        self.send({"op": "run", "argv": argv, "cwd": folder, "rlimits": rlimits, "report": report is not None,
                   "groups": len(groups)}, files)

    def ended(self):
        """A file that is readable once the run has ended."""
        return self.control.fileno()

    def result(self, kill):
        """How the run ended, after killing it when kill; SandboxFailure when
        the sandbox ended instead."""
        if kill:
            self.send({"op": "kill"})
        ended = self.receive(KILL_TIMEOUT if kill else None)
        if ended is None:
            raise self.failed("the sandbox ended during a run")
        self.tainted = ended.get("tainted")
        return ended

    def empty_folder(self, remove_folder):
        """Removes what a run left in the sandbox's scratch folder."""
        for name in os.listdir(self.folder):
            remove_folder(os.path.join(self.folder, name))

    def close(self):
        """Ends the sandbox: its process 1 ends every run's process at the end
        of its socket; a sandbox that does not end soon is killed."""
        self.control.close()
        try:
            self.process.wait(timeout=KILL_TIMEOUT)
        except subprocess.TimeoutExpired:
            kill_session(self.process.pid)
            self.process.wait()
        try:
            os.rmdir(self.folder)
        except OSError:
            pass


def kill_session(pid):
    try:
        os.killpg(pid, signal.SIGKILL)
    except OSError:
        pass


class Sandboxes:
    """The sandboxes of one tool run: one a judging thread and scratch root."""

    def __init__(self, bwrap, homes):
        self.bwrap, self.homes = bwrap, homes
        self.interpreter = hidden_under_tmp(interpreter_paths())    # the same for every run
        self.mine = threading.local()
        self.all = []
        self.lock = threading.Lock()

    def for_run(self, scratch_root, argv):
        """The calling thread's sandbox for a run of argv under scratch_root,
        started (or started again) as the run needs."""
        needed = list(dict.fromkeys(self.interpreter + hidden_under_tmp(argv)))
        if not hasattr(self.mine, "sandboxes"):
            self.mine.sandboxes = {}
        current = self.mine.sandboxes.get(scratch_root)
        if current is not None and (current.tainted or current.process.poll() is not None
                                    or not current.shows(needed)):
            with self.lock:
                self.all.remove(current)
            current.close()
            needed = list(dict.fromkeys(current.shown + needed))
            current = None
        if current is None:
            current = Sandbox(self.bwrap, scratch_root, needed, self.homes)
            self.mine.sandboxes[scratch_root] = current
            with self.lock:
                self.all.append(current)
        return current

    def close(self):
        with self.lock:
            boxes, self.all = self.all, []
        for box in boxes:
            box.close()
