"""The text table: one row per input, and the summary line that ends the
report."""

from dataclasses import asdict, dataclass, fields

from ..testset.answer_step import latest
from ..verdict import Agreement, ExpectedStatus, SolverVerdict
from ..testset.verdicts import EXPECTED_INVALID
from ..judge.judging import JudgingSummary
from ..names import plural


def memory_text(kib):
    return "-" if kib is None else f"{kib / 1024:.1f}M"


def times_text(cpu, wall):
    """CPU time and wall time of a run: 0.004/0.085s."""
    if wall is None:
        return "-"
    return f"{'-' if cpu is None else f'{cpu:.3f}'}/{wall:.3f}s"


HEADER = ("file", "solution", "expected", "tambril", "agreement", "answer at",
          "solution cpu/wall", "memory", "tambril cpu/wall", "memory", "features")
NUMERIC = {5, 6, 7, 8, 9}


def step_text(step):
    """The step at which the answer is first reached, or "-"."""
    return "-" if step is None else str(step)


def print_table(rows, out):
    lines = [HEADER]
    for row in rows:
        solution, tambril = row.solution, row.tambril
        lines.append((row.shown, solution.text, row.expected.text, tambril.text, row.agreement,
                      step_text(row.answer_first_at), times_text(solution.cpu_seconds, solution.seconds),
                      memory_text(solution.max_rss_kib), times_text(tambril.cpu_seconds, tambril.seconds),
                      memory_text(tambril.max_rss_kib), " ".join(row.features) or "-"))
    widths = [max(len(line[column]) for line in lines) for column in range(len(HEADER))]
    for line in lines:
        cells = [cell.rjust(widths[column]) if column in NUMERIC else cell.ljust(widths[column])
                 for column, cell in enumerate(line)]
        out.write("  ".join(cells).rstrip() + "\n")


@dataclass
class Summary:
    """The summary line's figures; judging (a JudgingSummary) and limits
    (limits_json.summary) are there when candidates ran."""
    inputs: int
    valid: int
    invalid: int
    without_verdict: int
    expected_match: int
    expected_wrong: int
    expected_missing: int
    expected_invalid: int
    invalid_refused: int
    latest_answer_at: int | None
    latest_answer_files: list[str]
    agree: int
    known_difference: int
    one_line_reading: int
    differ: int
    problems: int
    judging: JudgingSummary | None = None
    limits: dict | None = None

    def to_json(self):
        """The judging figures follow the rows' in the same object, then limits."""
        doc = {figure.name: getattr(self, figure.name) for figure in fields(self)[:-2]}
        if self.judging is not None:
            doc.update(asdict(self.judging))
        if self.limits is not None:
            doc["limits"] = self.limits
        return doc


def summarize(rows):
    count = lambda test: sum(1 for row in rows if test(row))
    latest_step, latest_files = latest(rows)
    statuses = [row.expected.status for row in rows]
    agreements = [row.agreement for row in rows]
    return Summary(
        inputs=len(rows),
        valid=count(lambda r: r.solution.verdict == SolverVerdict.ANSWER),
        invalid=count(lambda r: r.solution.verdict == SolverVerdict.REJECTED),
        without_verdict=count(lambda r: r.solution.verdict == SolverVerdict.FAILED),
        expected_match=statuses.count(ExpectedStatus.MATCH),
        expected_wrong=sum(1 for status in statuses
                           if status not in (ExpectedStatus.MATCH, ExpectedStatus.NONE) + EXPECTED_INVALID),
        expected_missing=statuses.count(ExpectedStatus.NONE),
        expected_invalid=sum(1 for status in statuses if status in EXPECTED_INVALID),
        invalid_refused=statuses.count(ExpectedStatus.REFUSED),
        latest_answer_at=latest_step,
        latest_answer_files=latest_files,
        agree=agreements.count(Agreement.AGREE),
        known_difference=agreements.count(Agreement.KNOWN_DIFFERENCE),
        one_line_reading=agreements.count(Agreement.ONE_LINE_READING),
        differ=agreements.count(Agreement.DIFFER),
        problems=count(lambda r: r.problem),
    )


def summary_line(s):
    parts = [f"{plural(s.inputs, 'input')}: {s.valid} valid, {s.invalid} invalid"]
    if s.without_verdict:
        parts[0] += f", {s.without_verdict} without a verdict"
    parts.append(f"expected answers {s.expected_match} match, {s.expected_wrong} wrong, {s.expected_missing} absent")
    if s.expected_invalid:
        parts.append(f"meant invalid {s.invalid_refused} refused, {s.expected_invalid - s.invalid_refused} not")
    one_line = f"{s.one_line_reading} one-line reading, " if s.one_line_reading else ""
    parts.append(f"tambril {s.agree} agree, {s.known_difference} known difference, {one_line}{s.differ} differ")
    troubles = [plural(s.problems, "input") + " with problems"] if s.problems else []
    if s.judging is not None:
        j = s.judging
        part = f"{plural(j.candidates, 'candidate')} on {plural(j.candidate_inputs, 'valid input')}"
        if j.without_expectation == j.candidates:
            part += ", with no expectation"
        else:
            part += f": {j.expectations_met} as expected, {j.expectations_failed} not"
            if j.without_expectation:
                part += f", {j.without_expectation} without an expectation"
        parts.append(part)
        if j.expectations_failed:
            troubles.append(plural(j.expectations_failed, "expectation") + " failed")
    if s.limits is not None:
        limits = s.limits
        shown = lambda value, unit: "none" if value is None else f"{value:g} {unit}"
        parts.append(f"limits proposed: {shown(limits['time_limit'], 's')}, {shown(limits['memory_limit_mib'], 'MiB')}"
                     + (f", {limits['sensitive']} sensitive" if limits["sensitive"] else ""))
        if limits["failures"]:
            troubles.append(plural(limits["failures"], "limit check") + " failed")
    return "; ".join(parts) + " -- " + (", ".join(troubles) or "all in order")
