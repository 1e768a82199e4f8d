"""What each solver's run means (its answer, the input rule it reports, its
error stop, or how the run failed), whether the expected-answer file holds
solution's answer, whether the two solvers agree, or differ for one of the
two reasons known, and the row of an input that holds them."""

import errno
import os
import re
import signal
from dataclasses import asdict, dataclass, field

from ..names import json_name, shown
from .task_header import NUMBER
from ..verdict import Agreement, ExpectedStatus, SolverVerdict

ANSWER_FILE_LIMIT = 4096        # an expected-answer file longer than this holds no single number

# tambril's run-time error numbers, named after the table of causes in doc/running.md.
TAMBRIL_CAUSES = {
    2: "file not found",
    3: "path not found",
    4: "too many open files",
    5: "access denied",
    101: "output not fully written",
    106: "malformed number",
    150: "read-only file system",
    154: "I/O error",
    201: "out of range",
}

REPORT_LEVEL = re.compile(rb"^  \$[0-9A-F]{8}\r?$", re.MULTILINE)


def signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"signal {number}"


def run_failure(run):
    """The verdict of a run (a SolverRun) that did not end by itself, or None."""
    if run.start_error:
        return f"cannot start: {run.start_error}"
    if run.timed_out:
        return f"timed out (stopped after {run.wall_text})"
    return None


@dataclass
class SolverResult:
    """A solver's verdict on an input: what its run means, in words, and what
    the run took (seconds of wall and CPU time, kibibytes at most)."""
    verdict: SolverVerdict
    text: str
    answer: int | None = None
    seconds: float | None = None
    cpu_seconds: float | None = None
    max_rss_kib: int | None = None

    def measured(self, run):
        rounded = lambda seconds: None if seconds is None else round(seconds, 4)
        self.seconds, self.cpu_seconds, self.max_rss_kib = rounded(run.seconds), rounded(run.cpu_seconds), run.kib
        return self

    def to_json(self):
        """The solver's own fields come between the answer and the text."""
        doc = asdict(self)
        tail = {key: doc.pop(key) for key in ("text", "seconds", "cpu_seconds", "max_rss_kib")}
        return doc | tail


@dataclass
class SolutionResult(SolverResult):
    line: int | None = None             # of the input rule that failed
    expression: str | None = None


@dataclass
class TambrilResult(SolverResult):
    error: int | None = None            # the run-time error that stopped it
    cause: str | None = None


def tambril_cause(number):
    name = errno.errorcode.get(number)
    return TAMBRIL_CAUSES.get(number) or (f"host error {name}" if name else "host error")


def solver_verdict(run):
    """A solver's verdict from its run (a SolverRun): its answer, the input
    rule that solution reports failed, the run-time error that stopped
    tambril, or how the run failed."""
    kind = SolutionResult if run.program == "solution" else TambrilResult
    if run.assertion_line is not None and not run_failure(run):
        expression = run.assertion_expression.decode("latin-1")
        return SolutionResult(SolverVerdict.REJECTED, f"line {run.assertion_number}: {expression}",
                              line=run.assertion_number, expression=expression).measured(run)
    if run.error is not None and not run_failure(run) and run.signal is None:
        cause = tambril_cause(run.error)
        return TambrilResult(SolverVerdict.ERROR, f"error {run.error} ({cause})", error=run.error,
                             cause=cause).measured(run)
    if run_failure(run):
        text = run_failure(run)
    elif run.signal is not None:
        text = f"crashed ({signal_name(run.signal)})"
    elif run.status != 0 and kind is TambrilResult:
        text = f"failed (status {run.status}, no error report)"
    elif run.status != 0:
        said = run.stderr.strip().splitlines()
        reason = shown(os.fsdecode(said[0].strip()))[:100] if said else ""    # its first line
        text = f"failed (status {run.status})" + (f": {reason}" if reason else "")
    elif run.written is None:
        text = "no answer written"
    elif run.answer is None:
        text = "malformed answer " + shown(os.fsdecode(run.written[:20]))
    else:
        return kind(SolverVerdict.ANSWER, str(run.answer), run.answer).measured(run)
    return kind(SolverVerdict.FAILED, text).measured(run)


def stopped_in_sum(run):
    """Whether tambril's error report shows a call level below the main
    program's: the report's second line and one line for each level, so
    three such lines when the stop came from inside SUM, the only function
    that can stop it (a total above 65535)."""
    return len(REPORT_LEVEL.findall(run.stdout)) > 2


@dataclass
class ExpectedCheck:
    """Whether an input's expected-answer file holds solution's answer, or
    whether solution refuses an input meant to be invalid."""
    file: str | None
    status: ExpectedStatus
    value: int | None
    text: str

    def to_json(self):
        """An answer file's check names its value before its status."""
        doc = asdict(self)
        return doc if self.file is None else {key: doc[key] for key in ("file", "value", "status", "text")}


# The statuses of an input that a made set holds as invalid: solution
# refuses it, as it should, or it does not.
EXPECTED_INVALID = (ExpectedStatus.REFUSED, ExpectedStatus.NOT_REFUSED)


def expected_verdict(answer_path, solution, invalid=False):
    """Whether the expected-answer file holds solution's answer, or whether
    solution refuses an input that is meant to be invalid."""
    if invalid and solution.verdict == SolverVerdict.REJECTED:
        return ExpectedCheck(None, ExpectedStatus.REFUSED, None, "yes, invalid")
    if invalid:
        return ExpectedCheck(None, ExpectedStatus.NOT_REFUSED, None, "NO, expects invalid")
    if answer_path is None:
        return ExpectedCheck(None, ExpectedStatus.NONE, None, "-")
    file, name = json_name(answer_path), shown(os.path.basename(answer_path))
    try:
        with open(answer_path, "rb") as answer:
            content = answer.read(ANSWER_FILE_LIMIT + 1)
    except OSError as error:
        return ExpectedCheck(file, ExpectedStatus.UNREADABLE, None, f"unreadable {name}: {error.strerror}")
    number = content.strip() if len(content) <= ANSWER_FILE_LIMIT else b""
    if not NUMBER.fullmatch(number):
        return ExpectedCheck(file, ExpectedStatus.NO_NUMBER, None, f"no number in {name}")
    value = int(number)
    if solution.verdict == SolverVerdict.ANSWER and solution.answer == value:
        return ExpectedCheck(file, ExpectedStatus.MATCH, value, "yes")
    return ExpectedCheck(file, ExpectedStatus.MISMATCH, value, f"NO, expects {value}")


# The two ways in which tambril answers a valid input otherwise than
# solution by design, which are no problem.
KNOWN_DIFFERENCES = (Agreement.KNOWN_DIFFERENCE, Agreement.ONE_LINE_READING)

# How tambril reads a file (doc/running.md): after N it skips the rest of the
# line, which ends at a line feed or a carriage return; every byte up to 32
# separates numbers; a Ctrl-Z byte ends the data.
LINE_END = re.compile(rb"[\n\r]")
SEPARATORS = bytes(range(33))
CTRL_Z = b"\x1a"


def tambril_reads_n_alone(content):
    """Whether tambril reads N and nothing else from a file: the line that
    holds its first number holds every other number of the file too, so
    that nothing but separators follows the end of that line. tambril skips
    the rest of N's line, so every mark and M read as 0 at the end of the
    file: it loads N vertices without a mark or an edge, and answers 0."""
    data = content.split(CTRL_Z, 1)[0]
    first = len(data) - len(data.lstrip(SEPARATORS))
    if first == len(data):
        return False                      # no number at all
    end = LINE_END.search(data, first)
    return end is None or not data[end.end():].translate(None, SEPARATORS)


def agreement(solution, tambril, initial_count, reads_n_alone=lambda: False):
    """agree; one-line reading (tambril answers 0 where it reads N alone,
    from a valid file laid out on one line: reads_n_alone() tells, asked
    only then); known difference (solution's answer is the initial count
    alone, which tambril does not count, and tambril answers less); DIFFER;
    or n/a for an input solution does not answer."""
    if solution.verdict != SolverVerdict.ANSWER:
        return Agreement.NOT_APPLICABLE
    if tambril.verdict != SolverVerdict.ANSWER:
        return Agreement.DIFFER
    if solution.answer == tambril.answer:
        return Agreement.AGREE
    if tambril.answer == 0 and reads_n_alone():
        return Agreement.ONE_LINE_READING
    if tambril.answer < solution.answer == initial_count:
        return Agreement.KNOWN_DIFFERENCE
    return Agreement.DIFFER


@dataclass
class Row:
    """An input's row: its file as stored and as printed, what came of it, the
    explainer's document and, for the text report, why it was left out."""
    file: str
    shown: str
    solution: SolutionResult
    tambril: TambrilResult
    expected: ExpectedCheck
    agreement: Agreement
    features: list[str] = field(default_factory=list)
    answer_first_at: int | None = None
    explain: dict | None = None
    explain_note: str | None = None

    @property
    def problem(self):
        """An input that is not valid (unless it is meant to be invalid and
        solution refuses it), whose expected answer does not match, or on
        which the solvers differ for other than a known reason."""
        if self.expected.status == ExpectedStatus.REFUSED:
            return False
        return (self.solution.verdict != SolverVerdict.ANSWER
                or self.expected.status not in (ExpectedStatus.MATCH, ExpectedStatus.NONE)
                or self.agreement not in (Agreement.AGREE,) + KNOWN_DIFFERENCES)

    def to_json(self):
        """The row as the JSON report holds it; the printed name and the note are the text report's."""
        return {"file": self.file, "solution": self.solution.to_json(), "tambril": self.tambril.to_json(),
                "expected": self.expected.to_json(), "agreement": self.agreement, "problem": self.problem,
                "features": self.features, "answer_first_at": self.answer_first_at, "explain": self.explain}
