"""The check-tests document as one self-contained HTML page.

render(document) -> str takes the document that --json writes (rows, summary,
coverage, each row with its features and its explain document) and returns a
page that loads nothing: inline CSS and SVG, no scripts. It shows the gaps in
words, the coverage matrix (tests by features, gap columns in red), the table
as the text table shows it (rows with problems in amber) and one chart of the
marked count per step for each valid input. When candidates were judged,
the table is followed by their verdict matrix (valid inputs by candidates,
each cell coloured by its verdict), the expectations that fail in words, and
each candidate's line. Every text taken from the document is escaped; a key
that is missing shows as "-", never as a fault.
"""

import os
from html import escape

from . import candidate_page, limits_page, step_chart
from .candidate_page import number
from ..names import plural, shown
from .table import HEADER, memory_text, step_text, times_text
from ..verdict import SolverVerdict

MARK = "#1b7f4b"          # a test has the feature
GAP = "#c8102e"           # a feature that no test has
GAP_TINT = "#fbdde2"      # the cells of a gap column
PROBLEM = "#ffe1a8"       # a row with a problem
PROBLEM_EDGE = "#e07b00"
CARD = "#b8c4d6"          # the frame of a chart
RULE = "#d5d9e6"          # the line under each row of the table

STYLE = f"""
body {{ font: 13px/1.35 sans-serif; color: #222; margin: 16px; background: #fff; }}
h1 {{ font-size: 20px; margin: 0 0 4px; }}
h2 {{ font-size: 16px; margin: 22px 0 8px; }}
a {{ color: #1a4f9c; text-decoration: none; }}
nav a {{ margin-right: 12px; }}
.summary {{ margin: 4px 0 10px; }}
.gaps {{ border-left: 6px solid {GAP}; padding: 4px 10px; margin: 8px 0; background: #fff6f7; }}
.gaps h3 {{ color: {GAP}; font-size: 14px; margin: 2px 0 4px; }}
.gaps.covered {{ border-color: {MARK}; background: #f3faf6; }}
.gaps.covered h3 {{ color: {MARK}; }}
.gaps ul {{ margin: 0; padding-left: 18px; columns: 2; }}
.none {{ color: #555; font-style: italic; }}
table {{ border-collapse: collapse; }}
th {{ background: #eef0f3; position: sticky; top: 0; z-index: 1; }}
.rows td, .rows th {{ padding: 2px 8px; border-bottom: 1px solid {RULE}; text-align: left; white-space: nowrap; }}
.rows td.num {{ text-align: right; font-variant-numeric: tabular-nums; }}
tr.problem td {{ background: {PROBLEM}; }}
.rows tr.problem td:first-child {{ box-shadow: inset 5px 0 {PROBLEM_EDGE}; padding-left: 10px; }}
.bad {{ font-weight: bold; color: #a4000f; }}
.matrix td, .matrix th {{ border: 1px solid #e3e5e8; padding: 0; }}
.matrix th.feature {{ vertical-align: bottom; width: 20px; min-width: 20px; padding: 2px 0; }}
.matrix th.feature a {{ color: inherit; text-decoration: none; }}
.matrix th.feature .label {{ writing-mode: vertical-rl; transform: rotate(180deg); white-space: nowrap;
  margin: 0 auto; font-weight: normal; font-size: 12px; display: inline-block; max-height: 160px; overflow: hidden;
  text-overflow: ellipsis; }}
.matrix th.feature .count {{ display: block; font-size: 10px; text-align: center; }}
.matrix th.gap {{ background: {GAP}; color: #fff; }}
.matrix th.gap .count {{ font-weight: bold; }}
.matrix td.gap {{ background: {GAP_TINT}; }}
.matrix th.group {{ position: static; font-size: 11px; padding: 2px 4px; border-bottom: 2px solid #888; }}
.matrix .first {{ border-left: 2px solid #888; }}
.matrix td.name {{ padding: 0 8px 0 4px; white-space: nowrap; text-align: left; }}
.matrix tr.problem td.name {{ background: {PROBLEM}; }}
.matrix td.cell {{ height: 16px; text-align: center; }}
.matrix td.cell a {{ display: block; width: 12px; height: 12px; margin: 0 auto; background: {MARK}; }}
.features {{ columns: 3 320px; margin: 0; }}
.features div {{ break-inside: avoid; margin-bottom: 4px; }}
.features dt {{ font-weight: bold; }}
.features dt.gap {{ color: {GAP}; }}
.features dd {{ margin: 0 0 0 16px; }}
.charts {{ display: grid; grid-template-columns: repeat(auto-fill, 292px); gap: 8px; }}
.chart {{ border: 1px solid {CARD}; padding: 4px; }}
.chart.problem {{ border-color: {PROBLEM_EDGE}; }}
.chart h3 {{ font-size: 12px; font-weight: normal; margin: 0 0 2px; white-space: nowrap; overflow: hidden;
  text-overflow: ellipsis; }}
.chart p {{ margin: 2px 0; }}
.drawing {{ grid-column: 1 / -1; border: 1px solid #dcdcdc; padding: 4px; overflow-x: auto; }}
.drawing h3 {{ font-size: 12px; font-weight: normal; margin: 0 0 4px; }}
"""


def text(value):
    """A text from the document for the page: escaped, control characters
    shown as escapes, None as "-"."""
    return "-" if value is None else escape(shown(str(value)), quote=True)


def part(row, name):
    """A row's solution, tambril or expected part, an empty one when absent."""
    value = row.get(name)
    return value if isinstance(value, dict) else {}


def is_valid(row):
    return part(row, "solution").get("verdict") == SolverVerdict.ANSWER


def feature_list(document):
    coverage = document.get("coverage") or {}
    return [feature for feature in coverage.get("features") or [] if isinstance(feature, dict)]


def is_gap(feature):
    return not feature.get("tests")


def short_names(rows):
    """The folder that every row's file is in (None when they are in several),
    and each row's name within it: the matrix and the feature lists stay narrow."""
    folders = {os.path.dirname(str(row.get("file"))) for row in rows}
    folder = folders.pop() if len(folders) == 1 else None
    return folder, [os.path.basename(str(row.get("file"))) if folder else row.get("file") for row in rows]


def row_target(index, row):
    """Where a link to a row goes: its chart when it has one, else its table row."""
    return f"#chart-{index}" if is_valid(row) else f"#row-{index}"


# ---------------------------------------------------------------- header and gaps

def summary_text(summary, rows, gaps):
    if not isinstance(summary, dict):
        summary = {}
    figure = lambda key: summary.get(key, "-")
    parts = [plural(summary.get("inputs", len(rows)), "input"), f"{figure('valid')} valid",
             f"{figure('invalid')} invalid", f"{figure('problems')} with problems", plural(len(gaps), "gap")]
    if number(summary.get("expected_invalid")):
        parts.insert(3, f"{figure('invalid_refused')} of {figure('expected_invalid')} meant invalid refused")
    latest = number(summary.get("latest_answer_at"))
    if latest is not None:
        files = summary.get("latest_answer_files")
        where = f" ({files[0]})" if isinstance(files, list) and files else ""
        parts.append(f"latest answer first reached at step {latest}{where}")
    return text(", ".join(parts))


def gap_section(features):
    gaps = [(index, feature) for index, feature in enumerate(features) if is_gap(feature)]
    if not features:
        return '<p class="none">This document holds no coverage.</p>'
    if not gaps:
        return '<div class="gaps covered"><h3>No gaps</h3><p>Every feature is reached by some test.</p></div>'
    items = "".join(f'<li><a href="#feature-{index}">{text(feature.get("gap") or feature.get("label"))}</a></li>'
                    for index, feature in gaps)
    return f'<div class="gaps" id="gaps"><h3>{len(gaps)} gaps</h3><ul>{items}</ul></div>'


# Only on a page with subtasks: a page without them stays as it was.
SUBTASK_STYLE = f"""
.subtasks {{ border-collapse: collapse; margin: 8px 0; }}
.subtasks th, .subtasks td {{ border-bottom: 1px solid #ddd; padding: 2px 8px; text-align: left; }}
.subtasks .gap {{ color: {GAP}; font-weight: bold; }}
"""


def subtask_section(document):
    """A made set's subtasks: points, constraints, tests, the tests at the
    largest N and M, the latest first answer step and the gaps."""
    subtasks = [s for s in (document.get("subtasks") or {}).get("subtasks") or [] if isinstance(s, dict)]
    if not subtasks:
        return ""
    count = lambda files: len(files) if isinstance(files, list) else "-"
    limit = lambda s, key: (f"{text(s.get('max_' + key))}: {count(s.get('at_max_' + key))}"
                            if s.get("at_max_" + key) else f'<span class="gap">{text(s.get("max_" + key))}: gap</span>')
    body = "".join(f"<tr><td>{text(s.get('name'))}</td><td>{text(s.get('points'))}</td>"
                   f"<td>{text(' '.join(map(str, s.get('constraints') or [])) or 'full limits')}</td>"
                   f"<td>{count(s.get('tests'))}</td><td>{limit(s, 'n')}</td><td>{limit(s, 'm')}</td>"
                   f"<td>{text(s.get('latest_answer_at'))}</td>"
                   f"<td>{text('; '.join(map(str, s.get('gaps') or [])) or 'none')}</td>"
                   f"{subtask_feature_cells(s)}</tr>" for s in subtasks)
    return ('<h2 id="subtasks">Subtasks</h2><table class="subtasks"><tr><th>subtask</th><th>points</th>'
            '<th>constraints</th><th>tests</th><th>largest N: tests</th><th>largest M: tests</th>'
            '<th>latest answer</th><th>gaps</th><th>features</th><th>feature gaps</th><th>not asked</th></tr>'
            f'{body}</table>')


def subtask_feature_cells(s):
    """How many of the features its constraints allow a subtask's tests have,
    its feature gaps, and the features its constraints rule out (the reason
    in the cell's title)."""
    gaps = [str(gap) for gap in s.get("feature_gaps") or []]
    not_asked = [n for n in s.get("not_asked") or [] if isinstance(n, dict)]
    allowed = s.get("allowed")
    have = f"{allowed - len(gaps)} of {allowed}" if isinstance(allowed, int) else "-"
    gap_cell = "<br>".join(f'<span class="gap">{text(gap)}</span>' for gap in gaps) or "none"
    asked_cell = ", ".join(f'<span title="{text(n.get("because"))}">{text(n.get("id"))}</span>'
                           for n in not_asked) or "none"
    return f"<td>{have}</td><td>{gap_cell}</td><td>{asked_cell}</td>"


# ---------------------------------------------------------------- coverage matrix

def groups_of(features):
    """(group, number of consecutive features in it) in feature order."""
    groups = []
    for feature in features:
        group = feature.get("group")
        if groups and groups[-1][0] == group:
            groups[-1][1] += 1
        else:
            groups.append([group, 1])
    return groups


def group_starts(features):
    """The indexes of the features that open a group (drawn with a rule before them)."""
    return {index for index, feature in enumerate(features)
            if index == 0 or feature.get("group") != features[index - 1].get("group")}


def matrix(rows, features):
    if not features:
        return ""
    starts = group_starts(features)
    folder, names = short_names(rows)
    where = f'<p class="none">Tests named within {text(folder)}/</p>' if folder else ""
    head = ['<tr><th class="group"></th>']
    head += [f'<th class="group first" colspan="{count}">{text(group)}</th>' for group, count in groups_of(features)]
    head.append('</tr><tr><th>test</th>')
    for index, feature in enumerate(features):
        gap = is_gap(feature)
        classes = "feature" + (" gap" if gap else "") + (" first" if index in starts else "")
        count = "gap" if gap else str(len(feature.get("tests") or []))
        head.append(f'<th class="{classes}" title="{text(feature.get("label"))}">'
                    f'<a href="#feature-{index}"><span class="label">{text(feature.get("label"))}</span>'
                    f'<span class="count">{count}</span></a></th>')
    head.append("</tr>")

    body = []
    for row_index, row in enumerate(rows):
        has = set(row.get("features") or [])
        problem = ' class="problem"' if row.get("problem") else ""
        cells = [f'<tr{problem}><td class="name"><a href="#row-{row_index}">{text(names[row_index])}</a></td>']
        for index, feature in enumerate(features):
            classes = "cell" + (" gap" if is_gap(feature) else "") + (" first" if index in starts else "")
            mark = ""
            if feature.get("id") in has:
                mark = (f'<a href="{row_target(row_index, row)}" '
                        f'title="{text(row.get("file"))}: {text(feature.get("label"))}"></a>')
            cells.append(f'<td class="{classes}">{mark}</td>')
        body.append("".join(cells) + "</tr>")
    return f'{where}<table class="matrix"><thead>{"".join(head)}</thead><tbody>{"".join(body)}</tbody></table>'


def feature_details(rows, features):
    """Every feature in words with the tests that have it, linked to their rows."""
    index_of = {}
    for index, row in enumerate(rows):
        index_of.setdefault(row.get("file"), index)
    _, names = short_names(rows)
    items = []
    for index, feature in enumerate(features):
        tests = feature.get("tests") or []
        if not tests:
            items.append(f'<div id="feature-{index}"><dt class="gap">{text(feature.get("label"))}: gap</dt>'
                         f'<dd>{text(feature.get("gap"))}</dd></div>')
            continue
        links = ", ".join(f'<a href="#row-{index_of[name]}">{text(names[index_of[name]])}</a>'
                          if name in index_of else text(name) for name in tests)
        items.append(f'<div id="feature-{index}"><dt>{text(feature.get("label"))} '
                     f'<span class="none">({text(feature.get("group"))}, {len(tests)})</span></dt>'
                     f'<dd>{links}</dd></div>')
    return f'<dl class="features">{"".join(items)}</dl>' if items else ""


# ---------------------------------------------------------------- table

TABLE_COLUMNS = tuple(name for name in HEADER if name != "features")   # the matrix shows the features


def table(rows):
    if not rows:
        return '<p class="none">No inputs.</p>'
    lines = ["<tr>" + "".join(f"<th>{name}</th>" for name in TABLE_COLUMNS) + "</tr>"]
    for index, row in enumerate(rows):
        solution, expected, tambril = part(row, "solution"), part(row, "expected"), part(row, "tambril")
        agreement = row.get("agreement")
        bad = lambda flag: ' class="bad"' if flag else ""
        name = text(row.get("file"))
        if is_valid(row):
            name = f'<a href="#chart-{index}">{name}</a>'
        cells = [
            f"<td>{name}</td>",
            f"<td{bad(solution.get('verdict') != SolverVerdict.ANSWER)}>{text(solution.get('text'))}</td>",
            f"<td{bad(expected.get('status') not in ('match', 'none', 'refused', None))}>{text(expected.get('text'))}</td>",
            f"<td{bad(tambril.get('verdict') != SolverVerdict.ANSWER)}>{text(tambril.get('text'))}</td>",
            f"<td{bad(agreement == 'DIFFER')}>{text(agreement)}</td>",
            f'<td class="num">{step_text(number(row.get("answer_first_at")))}</td>',
            f'<td class="num">{page_times(solution)}</td>',
            f'<td class="num">{memory_text(number(solution.get("max_rss_kib")))}</td>',
            f'<td class="num">{page_times(tambril)}</td>',
            f'<td class="num">{memory_text(number(tambril.get("max_rss_kib")))}</td>',
        ]
        problem = ' class="problem"' if row.get("problem") else ""
        lines.append(f'<tr id="row-{index}"{problem}>' + "".join(cells) + "</tr>")
    return f'<table class="rows">{"".join(lines)}</table>'


def page_times(run):
    return times_text(number(run.get("cpu_seconds")), number(run.get("seconds")))


# ---------------------------------------------------------------- charts

def whole_numbers(values):
    """Whether a value from the document is a list of counts that can be drawn."""
    return isinstance(values, list) and values and all(isinstance(v, int) and v >= 0 for v in values)


def chart_card(index, row):
    explain = row.get("explain") if isinstance(row.get("explain"), dict) else {}
    steps = explain.get("steps") if isinstance(explain.get("steps"), dict) else None
    loop = (explain.get("tambril") or {}).get("loop") if isinstance(explain.get("tambril"), dict) else None
    answer = part(row, "solution").get("answer")
    name = text(row.get("file"))
    tambril = part(row, "tambril")
    answers = f"answer {text(answer)}"
    if tambril.get("verdict") == SolverVerdict.ANSWER and tambril.get("answer") != answer:
        answers += f", tambril {text(tambril.get('answer'))} ({text(row.get('agreement'))})"
    title = f'<h3 title="{name}"><a href="#row-{index}">{name}</a></h3><p>{answers}</p>'
    problem = " problem" if row.get("problem") else ""
    if not explain:
        body = '<p class="none">No explain document for this input.</p>'
    elif not steps or not whole_numbers(steps.get("counts")):
        body = f'<p class="none">No step counts: tambril {text(tambril.get("text"))}.</p>'
    else:
        if not (isinstance(loop, dict) and isinstance(loop.get("steps"), int)):
            loop = None
        body = step_chart.render(steps, loop, answer, f"marked count per step of {shown(str(row.get('file')))}")
    return f'<div class="chart{problem}" id="chart-{index}">{title}{body}</div>'


def drawing_card(index, row, drawing):
    """A small input's drawing, the explainer's, right after its chart and as
    wide as the page."""
    name = text(row.get("file"))
    return (f'<div class="drawing" id="drawing-{index}"><h3><a href="#row-{index}">{name}</a>: '
            f'the marks step by step</h3>{drawing}</div>')


def charts(rows, drawings):
    cards = [chart_card(index, row) + (drawing_card(index, row, drawings[index]) if index in drawings else "")
             for index, row in enumerate(rows) if is_valid(row)]
    if not cards:
        return '<p class="none">No valid inputs, so no charts.</p>'
    return f'<div class="charts">{"".join(cards)}</div>'


# ---------------------------------------------------------------- page

def render(document, drawings=None):
    """The whole page for a check-tests document; drawings, by row index, the
    explainer's drawings of the small inputs (check_tests/drawings.py)."""
    rows = [row for row in document.get("inputs") or [] if isinstance(row, dict)]
    features = feature_list(document)
    gaps = [feature for feature in features if is_gap(feature)]
    return "".join([
        '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8">',
        '<meta name="viewport" content="width=device-width, initial-scale=1">',
        "<title>check-tests report</title>",
        f"<style>{STYLE}{candidate_page.STYLE}{limits_page.STYLE}{SUBTASK_STYLE if 'subtasks' in document else ''}"
        "</style></head><body>",
        "<h1>check-tests report</h1>",
        f'<p class="summary">{summary_text(document.get("summary"), rows, gaps)}</p>',
        '<nav><a href="#coverage">coverage</a><a href="#tests">tests</a>',
        '<a href="#candidates">candidates</a>' if "candidates" in document else "",
        '<a href="#limits">limits</a>' if "limits" in document else "",
        '<a href="#subtasks">subtasks</a>' if "subtasks" in document else "",
        '<a href="#charts">charts</a><a href="#features">features</a></nav>',
        '<h2 id="coverage">Coverage</h2>',
        gap_section(features),
        matrix(rows, features),
        subtask_section(document),
        '<h2 id="tests">Tests</h2>',
        table(rows),
        candidate_page.section(document, text) if "candidates" in document else "",
        limits_page.section(document, text),
        '<h2 id="charts">Marked count per step</h2>',
        charts(rows, drawings or {}),
        '<h2 id="features">Features and their tests</h2>' if features else "",
        feature_details(rows, features),
        "</body></html>\n",
    ])
