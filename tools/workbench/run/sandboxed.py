"""The tool's side of the long-lived sandboxes that candidate runs and
compiles go to: one a thread that judges (a sandbox is bound to the thread
that started it, as bwrap dies with it), started on its first run and again
when a run needs a folder that it does not show, or failed.

A run is asked of the sandbox's process 1 (sandbox_init.py, whose docstring
has the messages): Sandbox.start(), then ended() and result()."""

import json
import os
import socket
import subprocess
import threading

from . import sandbox
from ..errors import SandboxFailure
from ..signals import kill_group

INIT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sandbox_init.py")
VERSION = 1                       # of the messages (sandbox_init.VERSION)
START_TIMEOUT = 30                # seconds for a sandbox to say it is ready
KILL_TIMEOUT = 10                 # seconds for a killed run to be reported ended
MESSAGE_LIMIT = 1 << 16
TEMPORARY_ROOT = "/tmp"           # each box has a /tmp of its own over it
PROOF = "/bin/true"               # the trial run that proves a sandbox works
PROOF_LIMITS = {"cpu_rlimit": 10, "address_space": 0, "file_size": 1 << 20, "processes": 16, "box_size": 1 << 20,
                "tmp_size": 1 << 20, "inodes": 16, "cpu_total_us": 0, "memory_total": 0}
ENDED_FIELDS = {"status": (int, type(None)), "error": (str, type(None)), "fault": (str, type(None)),
                "cpu_seconds": (int, float, type(None)),
                "maxrss_kib": (int, type(None)), "sum_kib": (int, type(None)), "over": (str, type(None)),
                "killed": bool}


class Sandbox:
    """One long-lived sandbox: bwrap, and its process 1 on the other end of a socket."""

    def __init__(self, bwrap, helper, programs, shown, homes):
        """homes: the cgroup.procs files of the group its process 1 lives in, if any."""
        self.shown = list(shown)
        try:
            self.claim = sandbox.UserClaim() if os.geteuid() == 0 else None
        except OSError as error:
            raise SandboxFailure(f"no user of its own for the sandbox: {error.strerror or error}")
        self.control, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        self.tainted = None             # why it may not serve another run
        user = None if self.claim is None else self.claim.uid
        argv = sandbox.command(bwrap, INIT, helper, programs, self.shown, theirs.fileno(), user)
        try:
            self.process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.PIPE, pass_fds=[theirs.fileno()],
                                            start_new_session=True, cwd="/")
        except OSError as error:
            self.control.close()
            self.release()
            raise SandboxFailure(f"bwrap cannot be started: {error.strerror}")
        finally:
            theirs.close()
        self.pid = self.process.pid
        home_files = []
        try:
            home_files = [os.open(path, os.O_WRONLY | os.O_CLOEXEC) for path in homes]
            keep = [path for path in self.shown if path.startswith(TEMPORARY_ROOT + "/")]
            self.send({"op": "hello", "user": user, "keep": keep}, home_files)
            ready, _ = self.receive(START_TIMEOUT)
            if ready is None or ready.get("op") != "ready":
                raise SandboxFailure("the sandbox did not start")
        except (SandboxFailure, OSError) as error:
            why = str(error) if isinstance(error, SandboxFailure) else \
                f"the sandbox cannot join its group: {error.strerror}"
            said = self.said()
            self.close()
            raise SandboxFailure(f"bwrap cannot make a sandbox here ({said})" if said else why)
        finally:
            for fd in home_files:
                os.close(fd)

    def said(self):
        """The last line bwrap said on its way out, or "" (it is killed first:
        a sandbox that failed does not end by itself)."""
        kill_group(self.pid)
        try:
            text = self.process.stderr.read(4096).decode("utf-8", "replace").strip()
        except (OSError, ValueError):
            return ""
        return text.splitlines()[-1] if text else ""

    def send(self, message, fds=()):
        try:
            socket.send_fds(self.control, [json.dumps({"v": VERSION, **message}).encode()], list(fds))
        except OSError as error:
            raise self.failed(f"the sandbox ended: {error.strerror}")

    def receive(self, timeout=None):
        """(the next message, the files passed with it), or (None, []) at
        the end of the socket; SandboxFailure when none comes within timeout
        seconds or it is not one of this version."""
        self.control.settimeout(timeout)
        try:
            data, fds, _, _ = socket.recv_fds(self.control, MESSAGE_LIMIT, 4, socket.MSG_CMSG_CLOEXEC)
        except socket.timeout:
            raise self.failed(f"the sandbox did not answer within {timeout} s")
        except OSError as error:
            raise self.failed(f"the sandbox ended: {error.strerror}")
        if not data:
            return None, fds
        try:
            message = json.loads(data)
            if not isinstance(message, dict) or message.get("v") != VERSION:
                raise ValueError
        except ValueError:
            for fd in fds:
                os.close(fd)
            raise self.failed("the sandbox answered in another form")
        return message, fds

    def failed(self, why):
        """A sandbox that failed once is killed and never asked again: a late
        answer would be taken for the next run's."""
        self.tainted = why
        kill_group(self.pid)
        return SandboxFailure(why)

    def start(self, argv, limits, place, stdin_name, program, stdout, stderr, placed, groups):
        """Starts a run of argv (paths inside the sandbox) under limits (the
        named figures of limits.box_limits()), with the files placed
        (descriptors) copied into its box by the names in place; the files
        are passed, not kept."""
        self.send({"op": "run", "argv": list(argv), "limits": limits, "place": list(place), "stdin": stdin_name,
                   "program": program, "groups": len(groups)}, [stdout, stderr, *placed, *groups])

    def ended(self):
        """A file that is readable once the run has ended."""
        return self.control.fileno()

    def result(self, kill):
        """(how the run ended, its box's folder as an open descriptor, the
        box itself gone, or None), after killing it when kill; SandboxFailure
        when the sandbox ended instead, or could not make the run's box (then
        it is not asked again)."""
        if kill:
            self.send({"op": "kill"})
        ended, fds = self.receive(KILL_TIMEOUT if kill else None)
        if ended is None:
            raise self.failed("the sandbox ended during a run")
        whole = ended.get("op") == "ended" and len(fds) <= 1 and all(isinstance(ended.get(name), kind)
                                                                    for name, kind in ENDED_FIELDS.items())
        if not whole or ended["fault"]:
            for fd in fds:
                os.close(fd)
            raise self.failed(ended["fault"] if whole else "the sandbox's report of a run is not whole")
        return ended, (fds[0] if fds else None)

    def release(self):
        if self.claim is not None:
            self.claim.release()      # which a second call leaves as it is

    def close(self):
        """Ends the sandbox: its process 1 ends every run's process at the end
        of its socket; a sandbox that does not end soon is killed."""
        self.control.close()
        try:
            self.process.wait(timeout=KILL_TIMEOUT)
        except subprocess.TimeoutExpired:
            kill_group(self.pid)
            self.process.wait()
        self.process.stderr.close()
        self.release()


class Sandboxes:
    """The sandboxes of one tool run: one a judging thread."""

    def __init__(self, bwrap, helper, programs, homes):
        self.bwrap, self.helper, self.programs, self.homes = bwrap, helper, programs, homes
        self.mine = threading.local()
        self.all = []
        self.lock = threading.Lock()

    def for_run(self, needed):
        """The calling thread's sandbox for a run that needs the host's paths
        needed shown (sandbox.folders_to_show()), started (or started again)
        as the run needs."""
        current = getattr(self.mine, "sandbox", None)
        if current is not None and (current.tainted or current.process.poll() is not None
                                    or not set(needed) <= set(current.shown)):
            with self.lock:
                self.all.remove(current)
            current.close()
            needed = list(dict.fromkeys(current.shown + needed))
            current = None
        if current is None:
            current = Sandbox(self.bwrap, self.helper, self.programs, needed, self.homes)
            self.mine.sandbox = current
            with self.lock:
                self.all.append(current)
        return current

    def prove(self):
        """Runs one box in the calling thread's sandbox: SandboxFailure, with
        the reason, when the sandbox or its boxes cannot start here."""
        box = self.for_run([])
        read_end, write_end = os.pipe2(os.O_CLOEXEC)
        try:
            box.start([PROOF], PROOF_LIMITS, [], None, None, write_end, write_end, [], [])
        finally:
            os.close(write_end)
        try:
            result, folder = box.result(False)
            said = os.read(read_end, 4096)
        finally:
            os.close(read_end)
        if folder is not None:
            os.close(folder)
        if result["error"] or result["status"] != 0:
            raise SandboxFailure(result["error"] or f"a box's trial run ended with status {result['status']}"
                                 + (f" ({said.decode('utf-8', 'replace').strip()})" if said else ""))

    def close(self):
        with self.lock:
            boxes, self.all = self.all, []
        for box in boxes:
            box.close()
