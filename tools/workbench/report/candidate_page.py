"""The candidates on the HTML page: the limits and the isolation of the runs,
the verdict matrix (valid inputs by candidates, each cell coloured by its
verdict, with its CPU time and peak memory; the wall time in its title), a legend, the
expectations that fail in words, each candidate's line with the inputs that
caught it, and the compiler's text of a source that did not compile.

section(document, text) takes the document's "candidates" and the page's
text() (escaping, "-" for None); a key that is missing or of another shape
shows as "-" or is left out, never as a fault."""

import os

from ..judge import expected_results
from ..run.isolation import measured_words, sandbox_words
from .table import memory_text, times_text
from ..verdict import Expectation, Verdict
from ..names import plural

VERDICT_COLOURS = {         # each cell's fill
    Verdict.OK: "#b2f2bb",
    Verdict.WRONG_ANSWER: "#ffa8a8",
    Verdict.NO_ANSWER: "#dee2e6",
    Verdict.RUN_TIME_ERROR: "#ffd8a8",
    Verdict.TIME_LIMIT: "#a5d8ff",
    Verdict.MEMORY_LIMIT: "#d0bfff",
}
UNJUDGED = "#f1f1ec"        # not built, or not run by check-tests itself
FAILED = "#862e9c"          # the edge of the box of failed expectations
MET = "#2b8a3e"
SHORT = {Verdict.OK: "OK", Verdict.WRONG_ANSWER: "WA", Verdict.NO_ANSWER: "NA", Verdict.RUN_TIME_ERROR: "RE",
         Verdict.TIME_LIMIT: "TL", Verdict.MEMORY_LIMIT: "ML"}
EXPECTED = {Expectation.ACCEPTED: "OK", Expectation.PARTIALLY_ACCEPTED: "part", Expectation.WRONG_ANSWER: "WA",
            Expectation.TIME_LIMIT_EXCEEDED: "TL", Expectation.RUN_TIME_ERROR: "RE",
            Expectation.MEMORY_LIMIT_EXCEEDED: "ML"}

STYLE = f"""
.verdicts {{ border-collapse: separate; border-spacing: 2px; }}
.verdicts th {{ background: #fff; font-weight: normal; }}
.verdicts th.candidate {{ vertical-align: bottom; padding: 2px 0; }}
.verdicts th.candidate span {{ writing-mode: vertical-rl; transform: rotate(180deg); white-space: nowrap;
  display: inline-block; max-height: 220px; overflow: hidden; text-overflow: ellipsis; font-size: 12px; }}
.verdicts th.expects {{ font-size: 11px; padding: 1px 4px; }}
.verdicts th.expects.failed {{ color: #fff; background: {FAILED}; font-weight: bold; }}
.verdicts th.expects.met {{ color: {MET}; }}
.verdicts td.name {{ padding: 0 8px 0 2px; white-space: nowrap; text-align: left; }}
.verdicts td.verdict {{ width: 64px; min-width: 64px; height: 20px; text-align: center; white-space: nowrap;
  font-size: 11px; padding: 0 3px; }}
.verdicts td.verdict small {{ display: block; font-size: 10px; color: #333; }}
""" + "".join(f".verdicts td.v{index} {{ background: {colour}; }}\n.legend .v{index} {{ background: {colour}; }}\n"
              for index, colour in enumerate(VERDICT_COLOURS.values())) + f"""
.verdicts td.unjudged {{ background: {UNJUDGED}; color: #555; }}
.verdicts tr.points td {{ text-align: center; font-size: 11px; background: #f8f9fa; }}
.verdicts tr.points td.full {{ background: #d3f9d8; }}
.verdicts tr.points td.name {{ text-align: left; }}
.verdicts tr.total td {{ font-weight: bold; border-top: 2px solid #495057; }}
.legend {{ margin: 6px 0; }}
.legend span.swatch {{ display: inline-block; width: 10px; height: 10px; margin: 0 4px 0 12px; }}
.failures {{ border-left: 6px solid {FAILED}; padding: 4px 10px; margin: 8px 0; background: #f8f0fc; }}
.failures h3 {{ color: {FAILED}; font-size: 14px; margin: 2px 0 4px; }}
.failures ul {{ margin: 0; padding-left: 18px; }}
.failures.met {{ border-color: {MET}; background: #f3faf6; }}
.failures.met h3 {{ color: {MET}; }}
.judged {{ margin: 8px 0; padding-left: 18px; }}
.judged pre {{ background: #f6f6f6; padding: 4px; margin: 2px 0 6px; max-height: 200px; overflow: auto; }}
"""


def dicts(values):
    return [value for value in values if isinstance(value, dict)] if isinstance(values, list) else []


def number(value):
    """A figure from the document, or None when it is not a number."""
    return value if isinstance(value, (int, float)) and not isinstance(value, bool) else None


def verdict_cell(cell, text):
    verdict = cell.get("verdict")
    wall, cpu, peak = number(cell.get("seconds")), number(cell.get("cpu_seconds")), number(cell.get("peak_kib"))
    about = f"{cell.get('file')}: {verdict}" + (f" ({cell.get('detail')})" if cell.get("detail") else "")
    if wall is not None:
        about += (f"; CPU/wall time {times_text(cpu, wall)}, peak memory {memory_text(peak)}"
                  f"; sandbox {cell.get('isolation')}, measured by {cell.get('measured_by')}")
    title = text(about)
    if verdict in VERDICT_COLOURS:
        index = list(VERDICT_COLOURS).index(verdict)
        used = f"<small>{text(f'{cpu:.3f}s' if cpu is not None else '-')} {text(memory_text(peak))}</small>" \
            if wall is not None else ""
        return f'<td class="verdict v{index}" title="{title}">{SHORT[verdict]}{used}</td>'
    return f'<td class="verdict unjudged" title="{title}">{text(verdict)}</td>'


def row_names(judged):
    """The files of the valid inputs in order, and each one's name within the
    folder they share (the whole name when they are in several)."""
    files = []
    for candidate in judged:
        runs = dicts(candidate.get("runs"))
        if len(runs) > len(files):
            files = [run.get("file") for run in runs]
    folders = {os.path.dirname(str(name)) for name in files}
    if len(folders) == 1:
        return files, [os.path.basename(str(name)) for name in files], folders.pop()
    return files, files, None


def expects(candidate):
    """The short form of the verdicts a candidate is expected to get (OK,
    WA/TL), and the rule that says so: its source's @EXPECTED_RESULTS@, else
    its folder's expectation, else None."""
    stated = candidate.get("expected_results")
    if isinstance(stated, list):
        shorts = [SHORT.get(expected_results.NAMES.get(str(name).upper()), "?") for name in stated]
        return "/".join(shorts), candidate.get("judged_by")
    return EXPECTED.get(candidate.get("expectation"), "-"), candidate.get("expectation")


def matrix(judged, text):
    files, names, folder = row_names(judged)
    if not files:
        return '<p class="none">No candidate runs: no valid input, or no candidate that could be built.</p>'
    head = ['<tr><th></th>']
    head += [f'<th class="candidate" title="{text(c.get("label"))}"><span>{text(c.get("label"))}</span></th>'
             for c in judged]
    head.append('</tr><tr><th class="expects">expects</th>')
    for candidate in judged:
        expected, rule = expects(candidate)
        state = "" if rule is None else (" failed" if candidate.get("failure") else " met")
        about = text(candidate.get("failure") or rule)
        head.append(f'<th class="expects{state}" title="{about}">{expected}</th>')
    head.append("</tr>")
    body = []
    for index, name in enumerate(names):
        cells = [f'<tr><td class="name" title="{text(files[index])}">{text(name)}</td>']
        for candidate in judged:
            runs = dicts(candidate.get("runs"))
            if not candidate.get("built", True):
                cells.append('<td class="verdict unjudged">not built</td>')
            elif index < len(runs):
                cells.append(verdict_cell(runs[index], text))
            else:
                cells.append('<td class="verdict unjudged">-</td>')
        body.append("".join(cells) + "</tr>")
    where = f'<p class="none">Inputs named within {text(folder)}/</p>' if folder else ""
    return (f'{where}<table class="verdicts"><thead>{"".join(head)}</thead><tbody>{"".join(body)}</tbody>'
            f'{points_rows(judged, text)}</table>')


def score_of(candidate):
    score = candidate.get("score")
    return score if isinstance(score, dict) else None


def points_cell(entry, text, title):
    points, most = number(entry.get("points")), number(entry.get("max"))
    full = " full" if points is not None and points == most and most else ""
    shown = "-" if points is None else f"{points:g}"
    return f'<td class="points{full}" title="{text(title)}">{text(shown)}</td>'


def points_rows(judged, text):
    """The points of each subtask per candidate and each one's score, below
    the verdicts, on a set with subtasks."""
    scores = [score_of(candidate) for candidate in judged]
    first = next((score for score in scores if score is not None), None)
    if first is None:
        return ""
    rows = []
    for index, entry in enumerate(dicts(first.get("subtasks"))):
        cells = [f'<td class="name">subtask {text(entry.get("name"))} ({text(entry.get("max"))})</td>']
        for candidate, score in zip(judged, scores):
            entries = dicts(score.get("subtasks")) if score else []
            own = entries[index] if index < len(entries) else {}
            failure = own.get("first_failure") if isinstance(own.get("first_failure"), dict) else None
            title = f"{candidate.get('label')}: {own.get('failed')} of {own.get('tests')} tests fail" + \
                (f", the first {failure.get('file')}: {failure.get('verdict')}" if failure else "")
            cells.append(points_cell(own, text, title))
        rows.append('<tr class="points">' + "".join(cells) + "</tr>")
    cells = ['<td class="name">score</td>']
    for candidate, score in zip(judged, scores):
        score = score or {}
        cells.append(points_cell(score, text, f"{candidate.get('label')}: {score.get('points')} of "
                                              f"{score.get('max')} points"))
    rows.append('<tr class="points total">' + "".join(cells) + "</tr>")
    return f'<tfoot>{"".join(rows)}</tfoot>'


def legend():
    items = "".join(f'<span class="swatch v{index}"></span>{SHORT[verdict]}'
                    + (f" {verdict.lower()}" if SHORT[verdict] != verdict else "")
                    for index, verdict in enumerate(VERDICT_COLOURS))
    return f'<p class="legend">{items}</p>'


def failures(judged, text):
    with_one = [c for c in judged if expects(c)[1] is not None]
    failed = [c.get("failure") for c in with_one if c.get("failure")]
    if not with_one:
        return ""
    if not failed:
        return (f'<div class="failures met"><h3>Every expectation met</h3>'
                f'<p>Each of {plural(len(with_one), "candidate")} in the folders does what its folder says.</p>'
                '</div>')
    items = "".join(f"<li>{text(failure)}</li>" for failure in failed)
    return (f'<div class="failures"><h3>{len(failed)} of {len(with_one)} expectations fail</h3>'
            f'<ul>{items}</ul></div>')


def caught(candidate, text):
    if not candidate.get("built", True):
        return "does not compile"
    runs = [run for run in dicts(candidate.get("runs")) if run.get("verdict") not in (Verdict.OK, Verdict.NOT_RUN)]
    if not runs:
        return "OK on every input"
    first = runs[0]
    detail = f" ({first.get('detail')})" if first.get("detail") else ""
    return text(f"caught by {plural(len(runs), 'input')}: first {first.get('file')}, {first.get('verdict')}{detail}")


def candidate_lines(judged, text):
    items = []
    for candidate in judged:
        expectation = expects(candidate)[1]
        score = score_of(candidate)
        scored = "" if score is None else \
            text(f"score {'-' if score.get('points') is None else score.get('points')}/{score.get('max')}, ")
        line = (f'<b>{text(candidate.get("label"))}</b> ({text(expectation or "no expectation")}): '
                f'{scored}{caught(candidate, text)}')
        if candidate.get("build_error"):
            line += f'<pre>{escape_block(candidate.get("build_error"), text)}</pre>'
        items.append(f"<li>{line}</li>")
    return f'<ul class="judged">{"".join(items)}</ul>'


def escape_block(value, text):
    """A multi-line text (the compiler's) escaped line by line, its lines kept."""
    return "\n".join(text(line) for line in str(value).splitlines())


def section(document, text):
    judged = dicts(document.get("candidates"))
    summary = document.get("summary") if isinstance(document.get("summary"), dict) else {}
    limit, memory = number(summary.get("candidate_time_limit")), number(summary.get("candidate_memory_limit_mib"))
    about = f"{plural(len(judged), 'candidate')}" + (f", time limit {limit:g} s of CPU time a run"
                                                     if limit is not None else "")
    about += f", memory limit {memory:g} MiB a run" if memory is not None else ""
    return "".join(['<h2 id="candidates">Candidates</h2>', f'<p class="summary">{text(about)}</p>',
                    isolation_note(summary.get("isolation"), text), failures(judged, text), legend(),
                    matrix(judged, text), candidate_lines(judged, text)])


def isolation_note(facts, text):
    """How the runs were isolated and measured, in words."""
    if not isinstance(facts, dict):
        return ""
    sandbox = sandbox_words(facts)[1]
    _, how, memory = measured_words(facts)
    note = f" {memory[0].upper()}{memory[1:].replace('RUN-TIME ERROR', 'run-time error')}." if memory else ""
    return f'<p class="summary">{text(sandbox + " " + how + note)}</p>'
