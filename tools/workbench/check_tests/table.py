"""The text table: one row per input, and the summary line that ends the
report."""

from .answer_step import latest
from .verdicts import EXPECTED_INVALID, KNOWN_DIFFERENCE, ONE_LINE_READING


def seconds_text(value):
    return "-" if value is None else f"{value:.3f}s"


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
        lines.append((row["shown"], row["solution"]["text"], row["expected"]["text"],
                      row["tambril"]["text"], row["agreement"], step_text(row.get("answer_first_at")),
                      times_text(row["solution"].get("cpu_seconds"), row["solution"]["seconds"]),
                      memory_text(row["solution"]["max_rss_kib"]),
                      times_text(row["tambril"].get("cpu_seconds"), row["tambril"]["seconds"]),
                      memory_text(row["tambril"]["max_rss_kib"]),
                      " ".join(row["features"]) or "-"))
    widths = [max(len(line[column]) for line in lines) for column in range(len(HEADER))]
    for line in lines:
        cells = [cell.rjust(widths[column]) if column in NUMERIC else cell.ljust(widths[column])
                 for column, cell in enumerate(line)]
        out.write("  ".join(cells).rstrip() + "\n")


def summarize(rows):
    count = lambda test: sum(1 for row in rows if test(row))
    latest_step, latest_files = latest(rows)
    return {
        "inputs": len(rows),
        "valid": count(lambda r: r["solution"]["verdict"] == "answer"),
        "invalid": count(lambda r: r["solution"]["verdict"] == "rejected"),
        "without_verdict": count(lambda r: r["solution"]["verdict"] == "failed"),
        "expected_match": count(lambda r: r["expected"]["status"] == "match"),
        "expected_wrong": count(lambda r: r["expected"]["status"] not in ("match", "none") + EXPECTED_INVALID),
        "expected_missing": count(lambda r: r["expected"]["status"] == "none"),
        "expected_invalid": count(lambda r: r["expected"]["status"] in EXPECTED_INVALID),
        "invalid_refused": count(lambda r: r["expected"]["status"] == "refused"),
        "latest_answer_at": latest_step,
        "latest_answer_files": latest_files,
        "agree": count(lambda r: r["agreement"] == "agree"),
        "known_difference": count(lambda r: r["agreement"] == KNOWN_DIFFERENCE),
        "one_line_reading": count(lambda r: r["agreement"] == ONE_LINE_READING),
        "differ": count(lambda r: r["agreement"] == "DIFFER"),
        "problems": count(lambda r: r["problem"]),
    }


def plural(n, word):
    return f"{n} {word}" + ("" if n == 1 else "s")


def summary_line(s):
    parts = [f"{plural(s['inputs'], 'input')}: {s['valid']} valid, {s['invalid']} invalid"]
    if s["without_verdict"]:
        parts[0] += f", {s['without_verdict']} without a verdict"
    parts.append(f"expected answers {s['expected_match']} match, {s['expected_wrong']} wrong, "
                 f"{s['expected_missing']} absent")
    if s.get("expected_invalid"):
        parts.append(f"meant invalid {s['invalid_refused']} refused, "
                     f"{s['expected_invalid'] - s['invalid_refused']} not")
    one_line = f"{s['one_line_reading']} one-line reading, " if s.get("one_line_reading") else ""
    parts.append(f"tambril {s['agree']} agree, {s['known_difference']} known difference, {one_line}"
                 f"{s['differ']} differ")
    troubles = [plural(s["problems"], "input") + " with problems"] if s["problems"] else []
    if "candidates" in s:
        part = f"{plural(s['candidates'], 'candidate')} on {plural(s['candidate_inputs'], 'valid input')}"
        if s["without_expectation"] == s["candidates"]:
            part += ", with no expectation"
        else:
            part += f": {s['expectations_met']} as expected, {s['expectations_failed']} not"
            if s["without_expectation"]:
                part += f", {s['without_expectation']} without an expectation"
        parts.append(part)
        if s["expectations_failed"]:
            troubles.append(plural(s["expectations_failed"], "expectation") + " failed")
    if "limits" in s:
        limits = s["limits"]
        shown = lambda value, unit: "none" if value is None else f"{value:g} {unit}"
        parts.append(f"limits proposed: {shown(limits['time_limit'], 's')}, {shown(limits['memory_limit_mib'], 'MiB')}"
                     + (f", {limits['sensitive']} sensitive" if limits["sensitive"] else ""))
        if limits["failures"]:
            troubles.append(plural(limits["failures"], "limit check") + " failed")
    return "; ".join(parts) + " -- " + (", ".join(troubles) or "all in order")
