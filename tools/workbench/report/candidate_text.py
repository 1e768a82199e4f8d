"""The candidates in the text report: the matrix of valid inputs by
candidates (each cell the verdict, the CPU and wall time and the peak
memory), the limits and the isolation of the runs, each candidate's line (its
expectation and the inputs that caught it, the first named), the compiler's
text of a source that did not compile, and the expectations that fail."""

from ..judge import expected_results
from ..run.isolation import measured_words, sandbox_words
from ..judge.judging import NOT_RUN
from .table import memory_text, times_text
from ..verdict import Verdict
from ..names import plural

COMPILER_LINES = 12       # lines of the compiler's text shown for a source that did not compile


def cell_text(cell):
    if cell.seconds is None:
        return cell.verdict
    return f"{cell.verdict} {times_text(cell.cpu_seconds, cell.seconds)} {memory_text(cell.peak_kib)}"


def isolation_lines(limits, isolation):
    """How every run was limited, isolated and measured, in words."""
    facts = isolation.describe()
    sandbox, measured, note = sandbox_words(facts)[0], *measured_words(facts)[::2]
    lines = [f"limits a run: {limits.cpu_seconds:g} s of CPU time (stopped after {limits.wall_seconds:g} s of wall "
             f"time), {limits.memory_mib} MiB; runs {sandbox}, {measured}"]
    if note:
        lines.append(note)
    return lines


def columns(lines, out, indent="  "):
    widths = [max(len(line[column]) for line in lines) for column in range(len(lines[0]))]
    for line in lines:
        out.write((indent + "  ".join(cell.ljust(widths[column]) for column, cell in enumerate(line))).rstrip()
                  + "\n")


def print_matrix(judged, valid, limits, isolation, out):
    out.write(f"{plural(len(judged), 'candidate')} on {plural(len(valid), 'valid input')} "
              "(each run: verdict, CPU/wall time, peak memory):\n")
    for line in isolation_lines(limits, isolation):
        out.write("  " + line + "\n")
    if not valid:
        return
    lines = [["input"] + [candidate.label for candidate in judged]]
    for index, row in enumerate(valid):
        lines.append([row.shown] + [cell_text(candidate.runs[index]) if candidate.built else "not built"
                                       for candidate in judged])
    columns(lines + score_lines(judged), out)


def points_text(points):
    return "-" if points is None else str(points)


def score_lines(judged):
    """The matrix's last rows on a set with subtasks: each subtask's points
    per candidate (all of them when it passes every test of the subtask,
    else 0), then each one's score."""
    if not judged or judged[0].score is None:
        return []
    lines = []
    for index, entry in enumerate(judged[0].score["subtasks"]):
        lines.append([f"subtask {entry['name']} ({entry['max']})"] +
                     [points_text(candidate.score["subtasks"][index]["points"]) for candidate in judged])
    lines.append(["score"] + [score_text(candidate.score) for candidate in judged])
    return lines


def score_text(score):
    return f"{points_text(score['points'])}/{score['max']}"


def caught_text(candidate, valid):
    if not candidate.built:
        return "does not compile"
    caught = [(row, cell) for row, cell in zip(valid, candidate.runs) if cell.verdict not in (Verdict.OK, NOT_RUN)]
    if not caught:
        return "OK on every input" if valid else "not run: no valid input"
    row, cell = caught[0]
    detail = f" ({cell.detail})" if cell.detail else ""
    first = "" if len(caught) == 1 else ", the first"
    return f"caught by {plural(len(caught), 'input')}{first}: {row.shown}, {cell.verdict}{detail}"


def expected_text(candidate):
    """The expectation column: the folder's, or the source's own statement;
    the score it declares after it."""
    if candidate.expected_results is not None:
        rule = expected_results.TAG + " " + ", ".join(candidate.expected_results)
    else:
        rule = candidate.expectation
    declared = None if candidate.score is None else candidate.score["declared"]
    if declared is None:
        return candidate.judged_by if candidate.expected_results is not None else rule or "-"
    low, high = declared
    return ", ".join(([rule] if rule else []) + [f"score {low}" if low == high else f"score {low} to {high}"])


def print_candidates(judged, valid, out):
    lines = [[candidate.label, expected_text(candidate)]
             + ([] if candidate.score is None else [f"score {score_text(candidate.score)}"])
             + [caught_text(candidate, valid)] for candidate in judged]
    out.write("candidates:\n")
    columns(lines, out)
    for candidate in judged:
        if candidate.build_error is None:
            continue
        text = candidate.build_error.rstrip("\n").splitlines()
        out.write(f"{candidate.label}: the compiler says\n")
        for line in text[:COMPILER_LINES]:
            out.write("    " + line + "\n")
        if len(text) > COMPILER_LINES:
            out.write(f"    ... ({plural(len(text) - COMPILER_LINES, 'line')} more)\n")
    failures = [candidate.failure for candidate in judged if candidate.failure]
    with_one = sum(1 for candidate in judged if candidate.judged_by is not None)
    if failures:
        out.write(f"expectations that fail: {len(failures)} of {with_one}\n")
        for failure in failures:
            out.write("  " + failure + "\n")
    elif with_one:
        out.write(f"expectations: all {with_one} met\n")


def print_report(judged, valid, limits, isolation, out):
    print_matrix(judged, valid, limits, isolation, out)
    print_candidates(judged, valid, out)
