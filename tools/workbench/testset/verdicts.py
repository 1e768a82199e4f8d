"""What each solver's run means (its answer, the input rule it reports, its
error stop, or how the run failed), whether the expected-answer file holds
solution's answer, and whether the two solvers agree, or differ for one of
the two reasons known."""

import errno
import os
import re
import signal

from ..names import json_name, shown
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

EXPECTED_ANSWER = re.compile(rb"[+-]?[0-9]+")
REPORT_LEVEL = re.compile(rb"^  \$[0-9A-F]{8}\r?$", re.MULTILINE)


def signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"signal {number}"


def first_line(data):
    lines = data.strip().splitlines()
    return shown(os.fsdecode(lines[0].strip()))[:100] if lines else ""


def run_failure(run):
    """The verdict of a run (a SolverRun) that did not end by itself, or None."""
    if run.start_error:
        return f"cannot start: {run.start_error}"
    if run.timed_out:
        return f"timed out (stopped after {run.wall_text})"
    return None


def solution_verdict(run):
    """solution's verdict from its run: the answer, the input rule that
    failed, or how the run failed."""
    verdict = {"verdict": "failed", "answer": None, "line": None, "expression": None}
    if run_failure(run):
        verdict["text"] = run_failure(run)
    elif run.assertion_line is not None:
        verdict.update(verdict="rejected", line=run.assertion_number,
                       expression=run.assertion_expression.decode("latin-1"))
        verdict["text"] = f"line {verdict['line']}: {verdict['expression']}"
    elif run.signal is not None:
        verdict["text"] = f"crashed ({signal_name(run.signal)})"
    elif run.status != 0:
        reason = first_line(run.stderr)
        verdict["text"] = f"failed (status {run.status})" + (f": {reason}" if reason else "")
    elif run.written is None:
        verdict["text"] = "no answer written"
    elif run.answer is None:
        verdict["text"] = "malformed answer " + shown(os.fsdecode(run.written[:20]))
    else:
        verdict.update(verdict="answer", answer=run.answer)
        verdict["text"] = str(verdict["answer"])
    return verdict


def tambril_cause(number):
    if number in TAMBRIL_CAUSES:
        return TAMBRIL_CAUSES[number]
    name = errno.errorcode.get(number)
    return f"host error {name}" if name else "host error"


def tambril_verdict(run):
    """tambril's verdict from its run: the answer, the run-time error that
    stopped it, or how the run failed."""
    verdict = {"verdict": "failed", "answer": None, "error": None, "cause": None}
    if run_failure(run):
        verdict["text"] = run_failure(run)
    elif run.signal is not None:
        verdict["text"] = f"crashed ({signal_name(run.signal)})"
    elif run.error is not None:
        verdict.update(verdict="error", error=run.error, cause=tambril_cause(run.error))
        verdict["text"] = f"error {run.error} ({verdict['cause']})"
    elif run.status != 0:
        verdict["text"] = f"failed (status {run.status}, no error report)"
    elif run.written is None:
        verdict["text"] = "no answer written"
    elif run.answer is None:
        verdict["text"] = "malformed answer " + shown(os.fsdecode(run.written[:20]))
    else:
        verdict.update(verdict="answer", answer=run.answer)
        verdict["text"] = str(verdict["answer"])
    return verdict


def stopped_in_sum(run):
    """Whether tambril's error report shows a call level below the main
    program's: the report's second line and one line for each level, so
    three such lines when the stop came from inside SUM, the only function
    that can stop it (a total above 65535)."""
    return len(REPORT_LEVEL.findall(run.stdout)) > 2


def expected_verdict(answer_path, solution):
    """Whether the expected-answer file holds solution's answer."""
    if answer_path is None:
        return {"file": None, "status": ExpectedStatus.NONE, "value": None, "text": "-"}
    result = {"file": json_name(answer_path), "value": None}
    try:
        with open(answer_path, "rb") as file:
            content = file.read(ANSWER_FILE_LIMIT + 1)
    except OSError as error:
        result.update(status=ExpectedStatus.UNREADABLE, text=f"unreadable {shown(os.path.basename(answer_path))}: "
                                                f"{error.strerror}")
        return result
    number = content.strip() if len(content) <= ANSWER_FILE_LIMIT else b""
    if not EXPECTED_ANSWER.fullmatch(number):
        result.update(status=ExpectedStatus.NO_NUMBER, text=f"no number in {shown(os.path.basename(answer_path))}")
        return result
    result["value"] = int(number)
    if solution["verdict"] == SolverVerdict.ANSWER and solution["answer"] == result["value"]:
        result.update(status=ExpectedStatus.MATCH, text="yes")
    else:
        result.update(status=ExpectedStatus.MISMATCH, text=f"NO, expects {result['value']}")
    return result


# The statuses of an input that a made set holds as invalid: solution
# refuses it, as it should, or it does not.
EXPECTED_INVALID = (ExpectedStatus.REFUSED, ExpectedStatus.NOT_REFUSED)


def expected_invalid(solution):
    """Whether solution refuses an input that is meant to be invalid."""
    if solution["verdict"] == SolverVerdict.REJECTED:
        return {"file": None, "status": ExpectedStatus.REFUSED, "value": None, "text": "yes, invalid"}
    return {"file": None, "status": ExpectedStatus.NOT_REFUSED, "value": None, "text": "NO, expects invalid"}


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
    if solution["verdict"] != SolverVerdict.ANSWER:
        return Agreement.NOT_APPLICABLE
    if tambril["verdict"] != SolverVerdict.ANSWER:
        return Agreement.DIFFER
    if solution["answer"] == tambril["answer"]:
        return Agreement.AGREE
    if tambril["answer"] == 0 and reads_n_alone():
        return Agreement.ONE_LINE_READING
    if tambril["answer"] < solution["answer"] == initial_count:
        return Agreement.KNOWN_DIFFERENCE
    return Agreement.DIFFER


def has_problem(row):
    """An input that is not valid (unless it is meant to be invalid and
    solution refuses it), whose expected answer does not match, or on which
    the solvers differ for other than a known reason."""
    if row["expected"]["status"] == ExpectedStatus.REFUSED:
        return False
    return (row["solution"]["verdict"] != SolverVerdict.ANSWER
            or row["expected"]["status"] not in (ExpectedStatus.MATCH, ExpectedStatus.NONE)
            or row["agreement"] not in (Agreement.AGREE,) + KNOWN_DIFFERENCES)
