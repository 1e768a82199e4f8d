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
opened as a FIFO, never copied anywhere. The runs themselves are the
engine's (run/engine.py)."""

import os
import re
import shlex
import shutil
import signal
import stat
import tempfile
from dataclasses import dataclass, field

from ..errors import SandboxFailure, Usage
from ..names import shown
from ..limits import Limits, seconds_text
from ..run import engine
from ..run.sandbox import folders_to_show
from ..verdict import Expectation, Verdict

EXPECTATIONS = tuple(Expectation)   # the folders of a submissions folder, in the order they are judged
PASS_FAIL = tuple(e for e in Expectation if e is not Expectation.PARTIALLY_ACCEPTED)   # those a verdict decides
CPP_SUFFIXES = (".cpp", ".cc", ".cxx")
COMPILERS = ("c++", "g++", "clang++")
INPUT_NAME = "tambril.dat"
ANSWER_NAME = "tambril.sol"
OUTPUT_LIMIT = 1 << 20            # bytes of an answer that are read; more is a wrong answer
BUILD_ERROR_LIMIT = 64 << 10      # bytes of the compiler's text that are kept
COMPILE_TIMEOUT = 600             # seconds: a compiler that takes longer is stopped
# A compile in the sandbox: its CPU time and memory (with the files it writes
# in its box and /tmp), and the sizes of those.
COMPILE_LIMITS = Limits(60.0, 2048)
COMPILE_BOX_SIZE = 256 << 20
COMPILE_SOURCE_LIMIT = 16 << 20   # bytes of a source that is compiled at all
BOX_PROGRAM = "/program"          # where a box shows its candidate's folder
BOX_FOLDER = "/box"
WHITE_SPACE = b" \t\n\r\v\f"
NUMBER = re.compile(rb"[+-]?[0-9]{1,30}")


@dataclass
class Candidate:
    label: str                    # as reports show it
    path: str                     # absolute path of the program file
    expectation: Expectation | None
    command: list[str] | None     # argv that starts it; None when it could not be built
    build_error: str | None       # the compiler's text when a C++ source failed to compile
    box_command: list[str] | None = None    # argv that starts it in the sandbox, its program under /program
    program: str | None = None    # its folder among the sandbox's programs (the copy it runs)
    bound: list[str] = field(default_factory=list)   # what its sandbox must show beside the system: its interpreter


@dataclass
class Outcome:
    """One judged run: its verdict and what it used."""
    verdict: Verdict               # one of JUDGED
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

def prepare(path, label, expectation, build_dir, isolation=None):
    """The candidate at path, ready to run; Usage when it cannot be run. A C++
    source is compiled here, once, into build_dir (in the sandbox, where
    isolation has one); a compile error is kept in build_error, not raised.
    In the sandbox a candidate runs a copy of its own file, made here, and
    sees nothing beside it."""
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
    boxed = isolation is not None and isolation.sandboxes is not None
    if program.lower().endswith(CPP_SUFFIXES):
        if boxed:
            return compiled_in_box(program, label, expectation, name, isolation)
        command, build_error = compile_source(program, name, build_dir)
        return Candidate(label, program, expectation, command, build_error)
    if head.startswith(b"#!"):
        command = script_command(program, name, head)
    elif not os.access(program, os.X_OK):
        raise Usage(f"{name} cannot be run: not executable, no #! line, and not a C++ source "
                    f"({', '.join(CPP_SUFFIXES)})")
    elif head.startswith(b"\x7fELF"):
        command = [program]
    else:
        raise Usage(f"{name} cannot be run: neither a machine program nor a script with a #! line")
    candidate = Candidate(label, program, expectation, command, None)
    if boxed:
        folder = program_folder(isolation)
        copy = os.path.basename(program)
        executable = os.access(program, os.X_OK)
        copy_file(program, os.path.join(folder, copy), 0o755 if executable else 0o644, name)
        inside = f"{BOX_PROGRAM}/{copy}"
        candidate.box_command = [inside] if executable or len(command) == 1 else command[:-1] + [inside]
        candidate.program = os.path.basename(folder)
        candidate.bound = folders_to_show(command[:-1] if len(command) > 1 else interpreter_of(head))
    return candidate


def interpreter_of(head):
    line = head[2:].split(b"\n", 1)[0].strip(b" \t\r") if head.startswith(b"#!") else b""
    interpreter = os.fsdecode(line.partition(b" ")[0])
    return [interpreter] if interpreter else []


def program_folder(isolation):
    """A fresh folder of its own among the sandbox's programs, readable by its boxes."""
    folder = tempfile.mkdtemp(prefix="candidate.", dir=isolation.programs)
    os.chmod(folder, 0o755)
    return folder


def copy_file(source, target, mode, name):
    """Copies a program into its folder; Usage when it cannot be read."""
    try:
        with open(source, "rb") as reading, open(target, "xb") as writing:
            shutil.copyfileobj(reading, writing)
        os.chmod(target, mode)
    except OSError as error:
        raise Usage(f"cannot copy {name}: {error.strerror}")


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
    # Its temporary files go to its own folder: killed by an interrupt, it leaves them behind.
    ended = engine.run(argv, folder, Limits.of_wall(COMPILE_TIMEOUT), engine.Trusted(), keep=BUILD_ERROR_LIMIT,
                       merge_errors=True, measured=False, env=dict(os.environ, TMPDIR=folder))
    if ended.start_error:
        raise Usage(f"cannot build {name}: {shown(compiler[0])}: {ended.start_error}")
    text = ended.stdout.decode("utf-8", "replace")
    if ended.wall_exceeded:
        text += f"\nstopped after {COMPILE_TIMEOUT} s\n"
    if ended.returncode != 0 or not os.access(binary, os.X_OK):
        return None, text or f"the compiler ended with status {ended.returncode}"
    return [binary], None


def compiled_in_box(program, label, expectation, name, isolation):
    """A C++ source compiled in a box of the sandbox, which sees the system
    and a copy of the source alone, under COMPILE_LIMITS; the binary is
    copied out into the candidate's folder among the sandbox's programs."""
    compiler = find_compiler(name)
    compiler[0] = shutil.which(compiler[0]) or compiler[0]
    source = os.path.basename(program)
    binary = os.path.splitext(source)[0] or "candidate"
    if binary == source:
        binary += ".out"
    flags = shlex.split(os.environ.get("CXXFLAGS", ""))
    argv = compiler + ["-O2"] + flags + ["-o", f"{BOX_FOLDER}/{binary}", f"{BOX_FOLDER}/{source}"]
    folder = program_folder(isolation)
    try:
        reading = os.open(program, os.O_RDONLY | os.O_CLOEXEC)
        size = os.fstat(reading).st_size
    except OSError as error:
        raise Usage(f"cannot read {name}: {error.strerror}")
    if size > COMPILE_SOURCE_LIMIT:
        os.close(reading)
        return Candidate(label, program, expectation, None,
                         f"the source is larger than {COMPILE_SOURCE_LIMIT >> 20} MiB: not compiled\n")
    try:
        box = isolation.sandboxes.for_run(folders_to_show(compiler[:1]))
        ended, output, made = engine.run_in_box(box, argv, COMPILE_LIMITS, isolation, [source], None, None, [reading],
                                                merge_errors=True, box_size=COMPILE_BOX_SIZE)
    except SandboxFailure as failure:
        raise Usage(f"cannot compile {name}: the sandbox failed: {failure}")
    finally:
        os.close(reading)
    text = output[:BUILD_ERROR_LIMIT].decode("utf-8", "replace")
    try:
        copied = made is not None and not ended.start_error and ended.status == 0 and ended.signal is None \
            and copy_out(made, binary, os.path.join(folder, binary))
    finally:
        if made is not None:
            os.close(made)
    if not copied:
        return Candidate(label, program, expectation, None, compile_failure(text, ended))
    return Candidate(label, program, expectation, [os.path.join(folder, binary)], None,
                     [f"{BOX_PROGRAM}/{binary}"], os.path.basename(folder), [])


def compile_failure(text, ended):
    """The compiler's text, and why it made no program where the text alone does not say."""
    limits = COMPILE_LIMITS
    if ended.cpu_exceeded or ended.signal == signal.SIGXCPU:
        why = f"the compiler was stopped at its limit of {seconds_text(limits.cpu_seconds)} of CPU time"
    elif ended.wall_exceeded:
        why = f"the compiler was stopped after {seconds_text(limits.wall_seconds)}"
    elif ended.out_of_memory:
        why = f"the compiler was stopped at its limit of {limits.memory_mib} MiB"
    elif ended.start_error:
        why = f"the compiler cannot start: {ended.start_error}"
    elif ended.signal is not None:
        why = f"the compiler was ended by signal {ended.signal}"
    elif ended.status:
        return text or f"the compiler ended with status {ended.status}"
    else:
        why = "the compiler made no program"
    return text + ("\n" if text and not text.endswith("\n") else "") + why + "\n"


def copy_out(folder_fd, name, target):
    """Copies a regular file out of a box's folder (never through a link),
    executable; False when there is none."""
    try:
        fd = os.open(name, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC, dir_fd=folder_fd)
    except OSError:
        return False
    try:
        if not stat.S_ISREG(os.fstat(fd).st_mode):
            return False
        with os.fdopen(fd, "rb") as reading, open(target, "xb") as writing:
            fd = None
            shutil.copyfileobj(reading, writing)
        os.chmod(target, 0o755)
        return True
    finally:
        if fd is not None:
            os.close(fd)


# ---------------------------------------------------------------- running

def run(candidate, input_bytes, expected, limits, scratch_root, isolation, input_path=None):
    """Runs candidate on one input (its bytes, read from input_path where
    that is given), in a box of the sandbox where isolation has one, else
    in a scratch folder under scratch_root, which is removed again, under
    limits (limits.Limits) and isolation (isolation.Isolation), and judges
    it against the expected answer."""
    if candidate.command is None:
        raise ValueError(f"{candidate.label} was not built")
    if isolation.sandboxes:
        box = isolation.sandboxes.for_run(candidate.bound)
        data = input_file(input_bytes, input_path)
        try:
            ended, output, folder_fd = engine.run_in_box(box, candidate.box_command, limits, isolation, [INPUT_NAME],
                                                         INPUT_NAME, candidate.program, [data])
        finally:
            os.close(data)
        try:
            answer = None if folder_fd is None else answer_file(folder_fd)
        finally:
            if folder_fd is not None:
                os.close(folder_fd)
        return judge(ended, output if answer is None else answer, expected, limits, isolation)
    folder = tempfile.mkdtemp(prefix="run.", dir=scratch_root)
    try:
        data = os.path.join(folder, INPUT_NAME)
        with open(data, "wb") as file:
            file.write(input_bytes)
        with open(data, "rb") as stdin:
            ended = engine.run(candidate.command, folder, limits, isolation, stdin, keep=OUTPUT_LIMIT + 1)
        answer = answer_file(folder)
    finally:
        remove_folder(folder)
    return judge(ended, ended.stdout if answer is None else answer, expected, limits, isolation)


def input_file(input_bytes, path):
    """A descriptor of the input for its box to copy: the file itself where
    it still holds those bytes, else a file in memory that does."""
    if path is not None:
        try:
            fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC)
            if os.fstat(fd).st_size == len(input_bytes):
                return fd
            os.close(fd)
        except OSError:
            pass
    return engine.in_memory(input_bytes)


def answer_file(folder):
    """The first OUTPUT_LIMIT + 1 bytes of the tambril.sol that the candidate
    wrote in folder (a path, or an open descriptor of the folder), or None
    when it wrote none that holds anything but white space:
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
        fd = (os.open(name, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK, dir_fd=folder) if isinstance(folder, int)
              else os.open(os.path.join(folder, name), os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK))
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
    """Removes a folder and everything in it, whatever a candidate left
    there: folders of any depth (no recursion: a stack of open folders),
    folders it made unreadable (their rights are given back first; links
    are never followed). Gone already is fine; OSError when it cannot be
    removed."""
    try:
        top = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC)
    except FileNotFoundError:
        return
    except OSError:
        try:
            os.chmod(folder, 0o700)
            top = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC)
        except OSError:
            return
    stack = [(top, None)]           # (open folder, its name in the folder above)
    try:
        while stack:
            fd, name = stack[-1]
            inner = None
            for entry in os.scandir(fd):
                if entry.is_dir(follow_symlinks=False):
                    inner = entry.name
                    break
                try:
                    os.unlink(entry.name, dir_fd=fd)
                except FileNotFoundError:
                    pass
            if inner is None:
                stack.pop()
                os.close(fd)
                if stack:
                    os.rmdir(name, dir_fd=stack[-1][0])
                continue
            try:
                os.chmod(inner, 0o700, dir_fd=fd)       # a folder, and nothing runs to swap it for a link
            except OSError:
                pass
            stack.append((os.open(inner, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC, dir_fd=fd),
                          inner))
    finally:
        for fd, _ in stack:
            os.close(fd)
    os.rmdir(folder)


# ---------------------------------------------------------------- judging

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
        return outcome(Verdict.TIME_LIMIT, f"CPU time over {seconds_text(limits.cpu_seconds)}")
    if ended.wall_exceeded:
        return outcome(Verdict.TIME_LIMIT, f"still running after {seconds_text(limits.wall_seconds)} of wall time")
    if ended.out_of_memory:
        return outcome(Verdict.MEMORY_LIMIT, f"over {limits.memory_mib} MiB")
    if ended.start_error:
        return outcome(Verdict.RUN_TIME_ERROR, f"cannot start: {ended.start_error}")
    if ended.signal is not None:
        try:
            name = signal.Signals(ended.signal).name
        except ValueError:
            name = "unknown"
        return outcome(Verdict.RUN_TIME_ERROR, f"signal {ended.signal} ({name})")
    if ended.status:
        return outcome(Verdict.RUN_TIME_ERROR, f"exit status {ended.status}")
    text = answer.strip(WHITE_SPACE)
    if not text:
        return outcome(Verdict.NO_ANSWER, "nothing written")
    if len(answer) > OUTPUT_LIMIT:
        return outcome(Verdict.WRONG_ANSWER, f"expected {expected}, got more than {OUTPUT_LIMIT >> 20} MiB")
    if not NUMBER.fullmatch(text):
        return outcome(Verdict.WRONG_ANSWER, f"expected {expected}, got {excerpt(text)}")
    value = int(text)
    if value != expected:
        return outcome(Verdict.WRONG_ANSWER, f"expected {expected}, got {value}", value)
    return outcome(Verdict.OK, "", value)
