"""Candidate solutions, shared by check-tests and stress: preparing one once
(a C++ source is compiled) and judging one run of it on one input.

prepare() refuses what cannot be run, before anything runs. run() starts the
candidate in a fresh scratch folder that holds the input as tambril.dat,
with the same bytes on its standard input, in a session of its own, in the
sandbox and a control group of its own where the tool has them
(isolation.py), under a CPU time limit, a wall limit well above it and a
memory limit (limits.py). At a limit, and always once it has ended, its
session and its group are killed, and in the sandbox every process of the
sandbox but its process 1, so a candidate that forks or hangs leaves nothing
running. Each outcome carries the verdict, the wall and
CPU time, the peak memory and the isolation the run had. Its answer is the
tambril.sol it wrote (any letter case), or else its standard output.
Neither is trusted: both are read with a cap, never followed as a link or
opened as a FIFO, never copied anywhere. stop_all() ends every running
candidate at once (an interrupt)."""

import os
import re
import resource
import selectors
import shlex
import shutil
import signal
import stat
import subprocess
import tempfile
import threading
import time
from dataclasses import dataclass

from .errors import Interrupted, Usage
from .names import shown
from .sandboxed import SandboxFailure

EXPECTATIONS = ("accepted", "wrong_answer", "time_limit_exceeded", "run_time_error", "memory_limit_exceeded")
VERDICTS = ("OK", "WRONG ANSWER", "NO ANSWER", "RUN-TIME ERROR", "TIME LIMIT", "MEMORY LIMIT")
CPP_SUFFIXES = (".cpp", ".cc", ".cxx")
COMPILERS = ("c++", "g++", "clang++")
INPUT_NAME = "tambril.dat"
ANSWER_NAME = "tambril.sol"
OUTPUT_LIMIT = 1 << 20            # bytes of an answer that are read; more is a wrong answer
BUILD_ERROR_LIMIT = 64 << 10      # bytes of the compiler's text that are kept
COMPILE_TIMEOUT = 600             # seconds: a compiler that takes longer is stopped
WHITE_SPACE = b" \t\n\r\v\f"
NUMBER = re.compile(rb"[+-]?[0-9]{1,30}")


@dataclass
class Candidate:
    label: str                    # as reports show it
    path: str                     # absolute path of the program file
    expectation: str | None       # one of EXPECTATIONS, or None
    command: list[str] | None     # argv that starts it; None when it could not be built
    build_error: str | None       # the compiler's text when a C++ source failed to compile


@dataclass
class Outcome:
    """One judged run: its verdict and what it used."""
    verdict: str                  # one of VERDICTS
    detail: str                   # "expected 5, got 4", "exit status 3", "signal 11 (SIGSEGV)", "over 256 MiB"
    answer: int | None            # the candidate's answer when it gave one whole number
    wall_seconds: float           # wall time of the run
    cpu_seconds: float | None     # CPU time, user and system, of every process of the run; None when unknown
    peak_kib: int | None          # peak resident memory of the run's processes; None when unknown
    isolation: str                # the sandbox it ran in: "bubblewrap" or "none"
    measured_by: str              # "cgroup v2", "cgroup v1" or "rusage" (the reaped children)

    @property
    def seconds(self):
        return self.wall_seconds


# ---------------------------------------------------------------- preparing

def prepare(path, label, expectation, build_dir):
    """The candidate at path, ready to run; Usage when it cannot be run. A C++
    source is compiled here, once, into build_dir; a compile error is kept in
    build_error, not raised."""
    name = shown(path)
    if not os.path.lexists(path):
        raise Usage(f"no such program: {name}")
    if not os.path.exists(path):
        raise Usage(f"{name} is a broken symbolic link")
    if os.path.isdir(path):
        raise Usage(f"{name} is a folder, not a program")
    if not os.path.isfile(path):
        raise Usage(f"{name} is not a regular file")
    program = os.path.abspath(path)
    try:
        with open(program, "rb") as file:
            head = file.read(256)
    except OSError as error:
        raise Usage(f"cannot read {name}: {error.strerror}")
    if program.lower().endswith(CPP_SUFFIXES):
        command, build_error = compile_source(program, name, build_dir)
    elif head.startswith(b"#!"):
        command, build_error = script_command(program, name, head), None
    elif not os.access(program, os.X_OK):
        raise Usage(f"{name} cannot be run: not executable, no #! line, and not a C++ source "
                    f"({', '.join(CPP_SUFFIXES)})")
    elif head.startswith(b"\x7fELF"):
        command, build_error = [program], None
    else:
        raise Usage(f"{name} cannot be run: neither a machine program nor a script with a #! line")
    return Candidate(label, program, expectation, command, build_error)


def script_command(program, name, head):
    """A script runs as itself when it is executable, else through the
    interpreter its #! line names (one argument at most, as the kernel
    reads it); either way the interpreter must be there."""
    line = head[2:].split(b"\n", 1)[0].strip(b" \t\r")
    interpreter, _, argument = line.partition(b" ")
    interpreter, argument = os.fsdecode(interpreter), os.fsdecode(argument.strip(b" \t"))
    if not interpreter:
        raise Usage(f"{name} cannot be run: its #! line names no interpreter")
    if not (os.path.isfile(interpreter) and os.access(interpreter, os.X_OK)):
        raise Usage(f"{name} cannot be run: its interpreter {shown(interpreter)} is missing")
    if os.access(program, os.X_OK):
        return [program]
    return [interpreter] + ([argument] if argument else []) + [program]


def find_compiler(name):
    """The C++ compiler's argv: CXX when it is set, else the first of c++,
    g++ and clang++ on the PATH; Usage when there is none."""
    configured = shlex.split(os.environ.get("CXX", ""))
    if configured:
        if shutil.which(configured[0]) is None:
            raise Usage(f"cannot build {name}: the compiler {shown(configured[0])} that CXX names is missing")
        return configured
    for compiler in COMPILERS:
        if shutil.which(compiler):
            return [compiler]
    raise Usage(f"cannot build {name}: no C++ compiler found (install g++ or set CXX)")


def compile_source(program, name, build_dir):
    """Compiles a C++ source, optimised, into a folder of its own in
    build_dir: (command, None), or (None, the compiler's text)."""
    compiler = find_compiler(name)
    folder = tempfile.mkdtemp(prefix="build.", dir=build_dir)
    binary = os.path.join(folder, os.path.splitext(os.path.basename(program))[0] or "candidate")
    flags = shlex.split(os.environ.get("CXXFLAGS", ""))
    argv = compiler + ["-O2"] + flags + ["-o", binary, program]
    try:
        # Its temporary files go to its own folder: killed by an interrupt, it leaves them behind.
        process = subprocess.Popen(argv, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, start_new_session=True,
                                   env=dict(os.environ, TMPDIR=folder))
    except OSError as error:
        raise Usage(f"cannot build {name}: {shown(compiler[0])}: {error.strerror}")
    try:
        output, _ = process.communicate(timeout=COMPILE_TIMEOUT)
    except subprocess.TimeoutExpired:
        kill_group(process.pid)
        output = process.communicate()[0] + f"\nstopped after {COMPILE_TIMEOUT} s\n".encode()
    finally:
        kill_group(process.pid)
    text = output[:BUILD_ERROR_LIMIT].decode("utf-8", "replace")
    if process.returncode != 0 or not os.access(binary, os.X_OK):
        return None, text or f"the compiler ended with status {process.returncode}"
    return [binary], None


# ---------------------------------------------------------------- running

running = set()                   # process ids of candidates that run now; each leads its group
running_lock = threading.Lock()
stopping = False
PROCESSORS = os.cpu_count() or 1
CPU_CHECK = 0.01                  # seconds: the shortest wait between two looks at a run's CPU time


def stop_all():
    """Ends every running candidate, and refuses to start more (an interrupt)."""
    global stopping
    with running_lock:
        stopping = True
        for pid in running:
            kill_group(pid)


def kill_group(pid):
    try:
        os.killpg(pid, signal.SIGKILL)
    except OSError:
        pass


@dataclass
class Ended:
    """How a run ended, and what it used, before it is judged."""
    wall_seconds: float = 0.0
    cpu_seconds: float | None = None
    peak_kib: int | None = None
    wall_exceeded: bool = False
    cpu_exceeded: bool = False
    out_of_memory: bool = False
    start_error: str | None = None
    status: int | None = None
    signal: int | None = None
    stdout: bytes = b""
    isolation: str = "none"


def run(candidate, input_bytes, expected, limits, scratch_root, isolation):
    """Runs candidate on one input in a scratch folder under scratch_root,
    which is removed again, under limits (limits.Limits) and isolation
    (isolation.Isolation), and judges it against the expected answer."""
    if candidate.command is None:
        raise ValueError(f"{candidate.label} was not built")
    box = isolation.sandboxes.for_run(scratch_root, candidate.command) if isolation.sandboxes else None
    folder = tempfile.mkdtemp(prefix="run.", dir=box.folder if box else scratch_root)
    try:
        data = os.path.join(folder, INPUT_NAME)
        with open(data, "wb") as file:
            file.write(input_bytes)
        with open(data, "rb") as stdin:
            if box:
                ended = execute_sandboxed(box, candidate.command, folder, stdin, limits, isolation, scratch_root)
            else:
                ended = execute(candidate.command, folder, stdin, limits, isolation)
        answer = answer_file(folder)
    finally:
        remove_folder(folder)
        if box:
            box.empty_folder(remove_folder)
    return judge(ended, ended.stdout if answer is None else answer, expected, limits, isolation)


def execute(command, folder, stdin, limits, isolation):
    """Starts command in folder without a sandbox, in a session of its own
    and in a control group of its own where isolation has them, and waits
    for it to end, to pass its CPU limit or its wall limit, reading its
    standard output meanwhile (a full pipe would stop it). Whatever it left
    is killed after: its session, its group."""
    ended = Ended(isolation=isolation.sandbox)
    group = isolation.new_group(limits)
    time_report = folder + ".time"      # beside the scratch folder, out of the candidate's reach
    argv = isolation.command(command, limits, group, time_report)
    start = time.monotonic()
    try:
        process = subprocess.Popen(argv, cwd=folder, stdin=stdin, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
    except OSError as error:
        ended.start_error = error.strerror
        if group:
            group.remove()
        return ended
    pid = process.pid
    with running_lock:
        running.add(pid)
        if stopping:
            kill_group(pid)
    output = Output(process.stdout.fileno())
    try:
        # The pidfd tells the end of the program itself: its output pipe can
        # stay open in a child it left behind.
        pidfd = os.pidfd_open(pid)
        try:
            watch(output, pidfd, start, limits, group, ended)
        finally:
            os.close(pidfd)
        ended.wall_seconds = time.monotonic() - start
    finally:
        kill_group(pid)        # the process is not reaped yet, so its group id is still its own
        if group:
            group.end_all()
        _, wait_status, usage = os.wait4(pid, 0)
        process.returncode = os.waitstatus_to_exitcode(wait_status)   # reaped here, not by Popen
        with running_lock:
            running.discard(pid)
        output.read_rest()
        process.stdout.close()
        reported = read_small(time_report)
        if reported is not None:
            os.unlink(time_report)
        measure(ended, group, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, reported)
    take_status(ended, wait_status, False)
    ended.stdout = output.kept()
    if stopping:
        raise Interrupted()
    return ended


def execute_sandboxed(box, command, folder, stdin, limits, isolation, scratch_root):
    """As execute(), in the sandbox box: its process 1 starts the run, in a
    control group of its own where isolation has them, and at its end kills
    every process the run left."""
    ended = Ended(isolation=isolation.sandbox)
    group = isolation.new_group(limits)
    # GNU time's report goes to a file with no name, out of the candidate's reach.
    report = tempfile.TemporaryFile(dir=scratch_root) if group is None and isolation.gnu_time else None
    argv = isolation.sandboxed_command(command, group, report is not None)
    read_end, write_end = os.pipe()
    joins = []
    try:
        joins = [os.open(path, os.O_WRONLY | os.O_CLOEXEC) for path in (group.join_files() if group else [])]
        with running_lock:
            running.add(box.pid)
            if stopping:
                kill_group(box.pid)
        start = time.monotonic()
        box.start(argv, folder, isolation.rlimits(limits, group), stdin.fileno(), write_end,
                  None if report is None else report.fileno(), joins)
    except BaseException:
        os.close(read_end)
        if group:
            group.remove()
        if report:
            report.close()
        with running_lock:
            running.discard(box.pid)
        raise
    finally:
        os.close(write_end)
        for fd in joins:
            os.close(fd)
    output = Output(read_end)
    killed = True
    try:
        watch(output, box.ended(), start, limits, group, ended)
        ended.wall_seconds = time.monotonic() - start
        killed = ended.cpu_exceeded or ended.wall_exceeded
    finally:
        try:
            result = box.result(killed)
        except SandboxFailure:
            if group:
                group.remove()
            if stopping:
                raise Interrupted()
            raise
        finally:
            with running_lock:
                running.discard(box.pid)
            if group:
                group.end_all()
            output.read_rest()
            os.close(read_end)
            reported = None
            if report is not None:
                report.seek(0)
                reported = report.read(4096)
                report.close()
        measure(ended, group, result["cpu_seconds"], result["maxrss_kib"], reported, result["own_maxrss_kib"])
    if result["error"]:
        ended.start_error = result["error"]
    elif result["status"] is not None:
        take_status(ended, result["status"], report is not None)
    ended.stdout = output.kept()
    if stopping:
        raise Interrupted()
    return ended


def take_status(ended, wait_status, timed):
    """The exit status or the signal of the run's first process; timed when
    it is GNU time, which ends with 128 + the signal that ended the candidate."""
    if os.WIFSIGNALED(wait_status):
        ended.signal = os.WTERMSIG(wait_status)
        return
    ended.status = os.WEXITSTATUS(wait_status)
    if timed and ended.status > 128 and ended.status - 128 in signal.valid_signals():
        ended.status, ended.signal = None, ended.status - 128


def watch(output, pidfd, start, limits, group, ended):
    """Waits for the end of the run, or stops waiting at a limit. CPU time is
    looked at only when the run could have used up what is left of it: its
    processes cannot use more than every processor for the whole time."""
    wall_deadline = start + limits.wall_seconds
    while True:
        now = time.monotonic()
        wake = wall_deadline
        if group is not None:
            used = group.cpu_seconds() or 0.0
            if used > limits.cpu_seconds:
                ended.cpu_exceeded = True
                return
            wake = min(wake, now + max(CPU_CHECK, (limits.cpu_seconds - used) / PROCESSORS))
        if output.read_until_exit(pidfd, wake):
            return
        if time.monotonic() >= wall_deadline:
            ended.wall_exceeded = True
            return


def measure(ended, group, cpu_seconds, maxrss_kib, reported, own_maxrss_kib=None):
    """CPU time and peak memory of the run: from its control group, which
    holds every process of the run; else from the kernel's accounting of the
    reaped children (CPU time of those reaped, the peak of the largest) or
    GNU time's report of it (reported, its bytes)."""
    if group is not None:
        ended.cpu_seconds = group.cpu_seconds()
        ended.peak_kib = group.peak_kib()
        ended.out_of_memory = group.out_of_memory()
        group.remove()
        return
    ended.cpu_seconds = cpu_seconds
    if own_maxrss_kib is None:
        own_maxrss_kib = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    if reported is not None:
        lines = reported.decode("latin-1").split()
        if lines and lines[-1].isdigit():
            ended.peak_kib = int(lines[-1])
    elif maxrss_kib is not None and maxrss_kib > own_maxrss_kib:
        # Above the starting process's own peak, the figure can only be the
        # candidate's: a child inherits the peak of the image it was forked from.
        ended.peak_kib = maxrss_kib


def read_small(path):
    try:
        with open(path, "rb") as file:
            return file.read(4096)
    except OSError:
        return None


class Output:
    """A candidate's standard output: the first OUTPUT_LIMIT + 1 bytes are
    kept, the rest read and dropped."""

    def __init__(self, fd):
        self.fd, self.chunks, self.size = fd, [], 0
        os.set_blocking(self.fd, False)

    def take(self):
        """Reads what the pipe holds now; False at its end."""
        while True:
            try:
                data = os.read(self.fd, 1 << 16)
            except BlockingIOError:
                return True
            except InterruptedError:
                continue
            if not data:
                return False
            if self.size <= OUTPUT_LIMIT:
                self.chunks.append(data)
                self.size += len(data)

    def read_until_exit(self, pidfd, deadline):
        """Reads until the process ends (True) or the deadline passes (False)."""
        with selectors.DefaultSelector() as selector:
            selector.register(pidfd, selectors.EVENT_READ)
            selector.register(self.fd, selectors.EVENT_READ)
            while True:
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                for key, _ in selector.select(left):
                    if key.fd == pidfd:
                        return True
                    if not self.take():
                        selector.unregister(self.fd)

    def read_rest(self):
        self.take()

    def kept(self):
        return b"".join(self.chunks)[:OUTPUT_LIMIT + 1]


def answer_file(folder):
    """The first OUTPUT_LIMIT + 1 bytes of the tambril.sol that the candidate
    wrote, or None when it wrote none that holds anything but white space:
    the name in any letter case (the exact spelling first, else the first in
    byte order), a regular file only, opened without following a link or
    waiting on a FIFO."""
    try:
        names = sorted((name for name in os.listdir(folder) if name.lower() == ANSWER_NAME), key=os.fsencode)
    except OSError:
        return None
    if not names:
        return None
    name = ANSWER_NAME if ANSWER_NAME in names else names[0]
    try:
        fd = os.open(os.path.join(folder, name), os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except OSError:
        return None
    try:
        if not stat.S_ISREG(os.fstat(fd).st_mode):
            return None
        content = os.read(fd, OUTPUT_LIMIT + 1)
    except OSError:
        return None
    finally:
        os.close(fd)
    return content if content.strip(WHITE_SPACE) else None


def remove_folder(folder):
    """Removes a scratch folder, also one whose folders the candidate made
    unreadable (links are never followed)."""
    try:
        shutil.rmtree(folder)
        return
    except OSError:
        pass
    for root, folders, _ in os.walk(folder):
        for entry in [root] + [os.path.join(root, name) for name in folders]:
            try:
                if stat.S_ISDIR(os.lstat(entry).st_mode):
                    os.chmod(entry, 0o700)
            except OSError:
                pass
    shutil.rmtree(folder, ignore_errors=True)


# ---------------------------------------------------------------- judging

def limit_text(seconds):
    return f"{seconds:g} s"


def excerpt(data, size=24):
    text = shown(data[:size].decode("utf-8", "backslashreplace"))
    return '"' + text + ('..."' if len(data) > size else '"')


def judge(ended, answer, expected, limits, isolation):
    """The verdict of a run: the time limit first (CPU time over it, or the
    wall limit reached, or the kernel's CPU signal), then the memory limit
    (the kernel stopped a process of the run at it), then a run-time error,
    then no answer, then the answer as one whole number."""
    def outcome(verdict, detail, value=None):
        return Outcome(verdict, detail, value, round(ended.wall_seconds, 4),
                       None if ended.cpu_seconds is None else round(ended.cpu_seconds, 4), ended.peak_kib,
                       ended.isolation, isolation.measured_by)

    over_cpu = ended.cpu_seconds is not None and ended.cpu_seconds > limits.cpu_seconds
    if ended.cpu_exceeded or over_cpu or ended.signal == signal.SIGXCPU:
        return outcome("TIME LIMIT", f"CPU time over {limit_text(limits.cpu_seconds)}")
    if ended.wall_exceeded:
        return outcome("TIME LIMIT", f"still running after {limit_text(limits.wall_seconds)} of wall time")
    if ended.out_of_memory:
        return outcome("MEMORY LIMIT", f"over {limits.memory_mib} MiB")
    if ended.start_error:
        return outcome("RUN-TIME ERROR", f"cannot start: {ended.start_error}")
    if ended.signal is not None:
        try:
            name = signal.Signals(ended.signal).name
        except ValueError:
            name = "unknown"
        return outcome("RUN-TIME ERROR", f"signal {ended.signal} ({name})")
    if ended.status:
        return outcome("RUN-TIME ERROR", f"exit status {ended.status}")
    text = answer.strip(WHITE_SPACE)
    if not text:
        return outcome("NO ANSWER", "nothing written")
    if len(answer) > OUTPUT_LIMIT:
        return outcome("WRONG ANSWER", f"expected {expected}, got more than {OUTPUT_LIMIT >> 20} MiB")
    if not NUMBER.fullmatch(text):
        return outcome("WRONG ANSWER", f"expected {expected}, got {excerpt(text)}")
    value = int(text)
    if value != expected:
        return outcome("WRONG ANSWER", f"expected {expected}, got {value}", value)
    return outcome("OK", "", value)
