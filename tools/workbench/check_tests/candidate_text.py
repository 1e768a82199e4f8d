"""The candidates in the text report: the matrix of valid inputs by
candidates (each cell the verdict and the time), each candidate's line (its
expectation and the inputs that caught it, the first named), the compiler's
text of a source that did not compile, and the expectations that fail."""

from ..candidates import limit_text
from .judging import NOT_RUN
from .table import plural, seconds_text

COMPILER_LINES = 12       # lines of the compiler's text shown for a source that did not compile


def cell_text(cell):
    return f"{cell['verdict']} {seconds_text(cell['seconds'])}" if cell["seconds"] is not None else cell["verdict"]


def columns(lines, out, indent="  "):
    widths = [max(len(line[column]) for line in lines) for column in range(len(lines[0]))]
    for line in lines:
        out.write((indent + "  ".join(cell.ljust(widths[column]) for column, cell in enumerate(line))).rstrip()
                  + "\n")


def print_matrix(judged, valid, limit, out):
    out.write(f"{plural(len(judged), 'candidate')} on {plural(len(valid), 'valid input')} "
              f"(time limit {limit_text(limit)} a run):\n")
    if not valid:
        return
    lines = [["input"] + [candidate["label"] for candidate in judged]]
    for index, row in enumerate(valid):
        lines.append([row["shown"]] + [cell_text(candidate["runs"][index]) if candidate["built"] else "not built"
                                       for candidate in judged])
    columns(lines, out)


def caught_text(candidate, valid):
    if not candidate["built"]:
        return "does not compile"
    caught = [(row, cell) for row, cell in zip(valid, candidate["runs"]) if cell["verdict"] not in ("OK", NOT_RUN)]
    if not caught:
        return "OK on every input" if valid else "not run: no valid input"
    row, cell = caught[0]
    detail = f" ({cell['detail']})" if cell["detail"] else ""
    first = "" if len(caught) == 1 else ", the first"
    return f"caught by {plural(len(caught), 'input')}{first}: {row['shown']}, {cell['verdict']}{detail}"


def print_candidates(judged, valid, out):
    lines = [[candidate["label"], candidate["expectation"] or "-", caught_text(candidate, valid)]
             for candidate in judged]
    out.write("candidates:\n")
    columns(lines, out)
    for candidate in judged:
        if candidate["build_error"] is None:
            continue
        text = candidate["build_error"].rstrip("\n").splitlines()
        out.write(f"{candidate['label']}: the compiler says\n")
        for line in text[:COMPILER_LINES]:
            out.write("    " + line + "\n")
        if len(text) > COMPILER_LINES:
            out.write(f"    ... ({plural(len(text) - COMPILER_LINES, 'line')} more)\n")
    failures = [candidate["failure"] for candidate in judged if candidate["failure"]]
    with_one = sum(1 for candidate in judged if candidate["expectation"] is not None)
    if failures:
        out.write(f"expectations that fail: {len(failures)} of {with_one}\n")
        for failure in failures:
            out.write("  " + failure + "\n")
    elif with_one:
        out.write(f"expectations: all {with_one} met\n")


def print_report(judged, valid, limit, out):
    print_matrix(judged, valid, limit, out)
    print_candidates(judged, valid, out)
