"""Running solution or tambril on a task's bytes: a scratch folder holding
tambril.dat, the program run in it, and what it left behind read into one
SolverRun: its exit status or signal, its output file's exact bytes, the
answer when that file holds exactly what the program writes for one, and
solution's assertion report or tambril's run-time error report.

solution writes its answer then CR LF into tambril.sol, or on a failed check
one line on standard error and aborts; tambril writes its answer's digits
into TAMBRIL.SOL, or on failure a run-time error report on standard output
and exits with the error number & 255."""

import os
import re
import shutil
import signal as signals
import tempfile

from .run import engine

OUTPUT_FILES = {"solution": "tambril.sol", "tambril": "TAMBRIL.SOL"}
ANSWERS = {"solution": re.compile(rb"(0|[1-9][0-9]*)\r\n"), "tambril": re.compile(rb"(0|[1-9][0-9]*)")}
ASSERTION = re.compile(rb"Assertion failed: (.*), file A:\\Solution, line ([0-9]+)")
RUNTIME_ERROR = re.compile(rb"Runtime error ([0-9]+) at \$")
OUTPUT_LIMIT = 100        # bytes of the output file kept; an answer takes far fewer
CAPTURE_LIMIT = 4096      # bytes kept of standard output and error: the reports are far smaller
TRUSTED = engine.Trusted()


class SolverRun:
    """One run of solution or tambril. status is the exit status (None when
    a signal ended it, or it did not start); written is the output file's
    first bytes, None when there is none to read; answer, the answer it
    holds; solution's assertion report (its line as written, the source
    line it names, the check that failed) or tambril's run-time error number
    and report; wall_text, the wall limit it ran under as the reports name
    it. A plain class: dataclasses is slow to import, at every tool's start."""

    def __init__(self, program, status=None, signal=None, timed_out=False, start_error=None, written=None,
                 stdout=b"", stderr=b"", answer=None, assertion_line=None, assertion_number=None,
                 assertion_expression=None, error=None, report=None, seconds=None, cpu_seconds=None, kib=None,
                 wall_text=""):
        self.program, self.status, self.signal, self.timed_out = program, status, signal, timed_out
        self.start_error, self.written, self.stdout, self.stderr = start_error, written, stdout, stderr
        self.answer, self.error, self.report = answer, error, report
        self.assertion_line, self.assertion_number = assertion_line, assertion_number
        self.assertion_expression = assertion_expression
        self.seconds, self.cpu_seconds, self.kib, self.wall_text = seconds, cpu_seconds, kib, wall_text

    returncode = engine.Ended.returncode


def interpret(program, status, signal, written, stdout=b"", stderr=b"", **measured):
    """The SolverRun of a finished run of program."""
    result = SolverRun(program, status, signal, written=written, stdout=stdout, stderr=stderr, **measured)
    match = ANSWERS[program].fullmatch(written) if written is not None else None
    if match and status == 0 and signal is None:
        result.answer = int(match.group(1))
    if program == "solution":
        report = ASSERTION.search(stderr)
        if report and signal == signals.SIGABRT:
            result.assertion_line = report.group(0)
            result.assertion_number = int(report.group(2))
            result.assertion_expression = report.group(1)
    else:
        report = RUNTIME_ERROR.match(stdout)
        if report and signal is None:
            result.error, result.report = int(report.group(1)), stdout
    return result


def read_output(folder, program):
    try:
        with open(os.path.join(folder, OUTPUT_FILES[program]), "rb") as file:
            return file.read(OUTPUT_LIMIT)
    except OSError:
        return None


def run_in(program, path, folder, limits, isolation=TRUSTED, measured=False, keep=CAPTURE_LIMIT):
    """Runs program (its name; path, its file) in folder, which holds its
    tambril.dat, under limits (a wall limit: limits.Limits.of_wall); keep
    bytes of its standard output and error are kept."""
    ended = engine.run([path], folder, limits, isolation, keep=keep, errors=CAPTURE_LIMIT, measured=measured)
    return interpret(program, ended.status, ended.signal, read_output(folder, program), ended.stdout, ended.stderr,
                     seconds=ended.wall_seconds if not ended.start_error else None, cpu_seconds=ended.cpu_seconds,
                     kib=ended.peak_kib, timed_out=ended.wall_exceeded, start_error=ended.start_error,
                     wall_text=ended.wall_text)


def run(program, path, data, limits, folder=None, prefix="solvers.", **options):
    """Runs program on data (its tambril.dat) through run_in: in folder,
    made afresh, or else in a scratch folder of its own, which is removed
    again."""
    scratch = folder is None
    if scratch:
        folder = tempfile.mkdtemp(prefix=prefix)
    else:
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)
    try:
        with open(os.path.join(folder, "tambril.dat"), "wb") as file:
            file.write(data)
        return run_in(program, path, folder, limits, **options)
    finally:
        if scratch:
            shutil.rmtree(folder, ignore_errors=True)
