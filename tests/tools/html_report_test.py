#!/usr/bin/env python3
"""Checks the HTML page of check-tests: render() on documents made here (hostile
file names escaped, nothing loaded from elsewhere, a row without explain, an
empty set, long runs drawn small), then the page as Chromium lays it out and
draws it: every mark of the coverage matrix in its feature's column and its
input's row, each gap column under its red header, the table's rows in order
with a bar on each problem row, the gaps in words, a chart for each valid
input (its line, its answer level and, for a run until W wraps, the break),
the verdict matrix of the candidates judged on the set (each cell in its place
in its verdict's colour) and the expectations that fail, each where the
browser's boxes put it and in its colour in the screenshot; tesseract must
read the table's file names. A copy of the page with its marks moved fails.

  html_report_test.py BUILD_DIR SOURCE_DIR
"""

import os
import re
import json
import shutil
import subprocess
import sys
import tempfile
from html import escape

build, source = (os.path.abspath(path) for path in sys.argv[1:3])
sys.path.insert(0, os.path.join(source, "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from workbench.report import candidate_page, drawings, html_report, step_chart  # noqa: E402
import page_layout  # noqa: E402
import page_screenshot  # noqa: E402
import png_pixels  # noqa: E402
import check_json_schema  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


# ---------------------------------------------------------------- a document made here

HOSTILE = "<script>alert(1)</script> & co.dat"
FEATURES = [  # id, group, label, gap text
    ("n_1", "limits", "N = 1", "no test has N = 1"),
    ("m_max", "limits", "M = 200000", "no test reaches M = 200000"),
    ("odd_cycle", "structure", "odd cycle", "no test has an odd cycle"),
    ("isolated_marked", "structure", "isolated marked vertex", "no test has an isolated marked vertex"),
    ("even_wins", "answer", "even count wins", "no test where the even count wins"),
    ("initial_wins", "answer", "initial count wins", "no test where only the initial count wins"),
    ("wraps", "tambril loop", "runs until W wraps", "no test where tambril runs until W wraps"),
    ("sum_passes", "tambril loop", "total passes 65535", "no test where tambril's total passes 65535"),
    ("line_74", "invalid: solution", "breaks line 74", "no invalid test breaks line 74"),
    ("error_201", "tambril errors", "error 201", "no test ends in tambril error 201"),
]


def explain(counts=None, answer=None, loop=None, winner="even", settle=(None, None), even=None, odd=None):
    steps = None
    if counts is not None:
        steps = {"counts": counts, "even_settles_at": settle[0], "odd_settles_at": settle[1], "period": 2,
                 "initial": counts[0], "even": even, "odd": odd, "winner": winner, "tied": [winner],
                 "known_difference": False}
    return {"both_answer": counts is not None, "solution": {"verdict": "answer", "answer": answer, "rule": None},
            "tambril": {"verdict": "answer", "answer": answer, "loop": loop}, "graph": None, "steps": steps}


def row(name, solution, tambril, agreement, features, explained, problem=False, expected=None):
    verdict = "answer" if isinstance(solution, int) else "rejected"
    return {"file": name, "features": features, "explain": explained, "agreement": agreement, "problem": problem,
            "solution": {"verdict": verdict, "answer": solution if verdict == "answer" else None,
                         "text": str(solution), "seconds": 0.0123, "max_rss_kib": 5300},
            "tambril": {"verdict": "answer" if isinstance(tambril, int) else "error",
                        "answer": tambril if isinstance(tambril, int) else None,
                        "text": str(tambril), "seconds": 0.02, "max_rss_kib": 1100},
            "expected": expected or {"status": "none", "text": "-"}}


def document(rows, features=FEATURES):
    coverage = [{"id": fid, "group": group, "label": label, "gap": gap,
                 "tests": [r["file"] for r in rows if fid in r["features"]]} for fid, group, label, gap in features]
    return {"inputs": rows,
            "summary": {"inputs": len(rows), "valid": sum(r["solution"]["verdict"] == "answer" for r in rows),
                        "invalid": sum(r["solution"]["verdict"] != "answer" for r in rows),
                        "problems": sum(r["problem"] for r in rows)},
            "coverage": {"features": coverage, "gaps": [c["gap"] for c in coverage if not c["tests"]]}}


FIXTURE = document([
    row("valid.dat", 3, 3, "agree", ["odd_cycle", "even_wins"],
        explain([1, 2, 3, 3], 3, {"steps": 4, "ends": "fixed after step 3", "wraps": False}, "even", (2, 3), 3, 3)),
    row("invalid.dat", "line 74: (!used[x][y]) && (!used[y][x])", 1, "n/a", ["line_74"],
        explain(), problem=True),
    row("wraps.dat", 3, 3, "agree", ["even_wins", "wraps"],
        explain([1, 1, 2, 2, 3, 3, 3], 3, {"steps": 65541, "ends": "after W wraps", "wraps": True},
                "even", (4, 5), 3, 3)),
    row("differs.dat", 1, "error 201 (out of range)", "DIFFER", ["error_201"], explain(), problem=True),
    row(HOSTILE, 1, 0, "known difference", ["n_1", "isolated_marked", "initial_wins"], None),
])


# ---------------------------------------------------------------- render() itself

LOADS = re.compile(r"<(script|link|img|iframe|object|embed|image|use)\b|\b(src|xlink:href)\s*=|"
                   r"href\s*=\s*\"(?!#)|url\(|@import|https?:", re.IGNORECASE)


def check_source():
    page = html_report.render(FIXTURE)
    safe = check(not LOADS.search(page), f"the page loads or runs something: {LOADS.search(page)}")
    check("&lt;script&gt;alert(1)&lt;/script&gt; &amp; co.dat" in page, "the hostile file name is not escaped")
    check("(!used[x][y]) &amp;&amp; (!used[y][x])" in page, "a rule's && is not escaped")
    check("No explain document" in page, "the row without explain says nothing")

    odd_row = row("tab\there\x1b\u202e.dat", 1, 1, "agree", [], FIXTURE["inputs"][0]["explain"])
    odd = html_report.render(document([odd_row], []))
    check(not re.search("[\t\x1b\u202e]", odd.split("<style>")[0] + odd.split("</style>")[1]),
          "a control character of a file name reaches the page")

    empty = html_report.render(document([]))
    check("No inputs" in empty and "<svg" not in empty, "the empty set")
    check(all(escape(gap) in empty for _, _, _, gap in FEATURES), "the empty set does not list every feature as a gap")
    check("<html" in html_report.render({}) and "no coverage" in html_report.render({"inputs": []}),
          "a document without rows or coverage")

    # A long run: the lowest and the highest count both show, in a chart of few points.
    counts = [0, 100] * 2500 + [50] * 1000
    svg = step_chart.render({"counts": counts, "even": 50, "odd": 50, "winner": "odd", "odd_settles_at": 1}, {
        "steps": 65540, "ends": "after W wraps", "wraps": True}, 100, "long")
    points = [tuple(map(float, point.split(","))) for line in re.findall(r'points="([^"]*)"', svg)
              for point in line.split()]
    levels = {round(y) for _, y in points}
    check(len(svg) < 12000 and len(points) < 2 * step_chart.WIDTH + 40,
          f"a 6000-step chart is not simplified: {len(svg)} bytes, {len(points)} points")
    check({step_chart.TOP, step_chart.BOTTOM} <= levels, f"the simplified chart lost the extremes: {sorted(levels)}")
    check("65540" in svg and f"{step_chart.WRAP_STEPS} steps" in svg, "the wrap is not labelled")

    # 100 tests by 40 features, each with 2000 steps: a page of reasonable size.
    features = [(f"f{i}", f"group {i // 8}", f"feature {i}", f"no test has feature {i}") for i in range(40)]
    big = document([row(f"set/{i}.dat", 2000, 2000, "agree", [f"f{j}" for j in range(40) if (i + j) % 3 == 0],
                        explain(list(range(2001)), 2000, {"steps": 65540, "ends": "after W wraps", "wraps": True},
                                "even", (2000, 1999), 2000, 1999)) for i in range(100)], features)
    size = len(html_report.render(big).encode())
    check(size < 1_500_000, f"the page of 100 tests by 40 features has {size} bytes")

    # Candidates: their labels, details and the compiler's text are escaped too.
    judged = dict(FIXTURE, candidates=[
        {"label": HOSTILE, "expectation": "accepted", "built": False, "build_error": "<b>error</b> & more\n\tline",
         "runs": [], "caught_by": [], "failure": f"{HOSTILE} does not compile"},
        {"label": "wrong_answer/x.sh", "expectation": "wrong_answer", "built": True, "build_error": None,
         "runs": [{"file": "valid.dat", "verdict": "WRONG ANSWER", "detail": "expected 3, got \"<\\x00>\"",
                   "answer": None, "seconds": 0.01}], "caught_by": ["valid.dat"], "failure": None}])
    page = html_report.render(judged)
    check(not LOADS.search(page), f"the candidates' part loads or runs something: {LOADS.search(page)}")
    check("<script>" not in page and "&lt;b&gt;error&lt;/b&gt; &amp; more" in page and "&lt;\\x00&gt;" in page,
          "a candidate's label, the compiler's text or a detail is not escaped")
    check("<html" in html_report.render({"candidates": [{"runs": "junk"}, 3]}), "candidates of another shape")
    return safe


# ---------------------------------------------------------------- the page as seen

# The page is checked where the browser lays it out: Chromium gives each
# element's box, text and colours (page_layout.py), and the screenshot of the
# same window must show each colour at the places those boxes give. Only the
# table's plain file names are read by tesseract, each wherever it reads it.
WIDTH = 1400   # the window's; its height is the page's, which the layout gives
PARTS = {  # name: CSS selector
    "features": "table.matrix th.feature",
    "matrix rows": "table.matrix tbody tr",
    "marks": "table.matrix td.cell a",
    "gap cells": "table.matrix td.cell.gap",
    "gaps": "#gaps",
    "gap items": "#gaps li",
    "rows": "table.rows tr[id]",
    "names": "table.rows tr[id] > td:first-child",
    "charts": ".charts .chart",
    "candidates": "table.verdicts th.candidate",
    "verdict rows": "table.verdicts tbody tr",
    "verdicts": "table.verdicts tbody td.verdict",
    "failures": ".failures:not(.met)",
    "failure items": ".failures:not(.met) li",
}
CHART_PARTS = ("h3", "svg", "svg polyline", "svg path", "svg circle", "svg text")
LINE, ANSWER, WRAP, AXIS = (step_chart.COLOURS[name] for name in ("line", "answer", "wrap", "axis"))


def selectors(doc):
    """PARTS, and the parts of each valid input's chart by its row's index."""
    chosen = dict(PARTS)
    for index, r in enumerate(doc["inputs"]):
        if r["solution"]["verdict"] == "answer":
            chosen.update({f"chart-{index} {part}": f"#chart-{index} {part}" for part in CHART_PARTS})
    return chosen


class Screen:
    """The screenshot, read at the places the layout gives."""

    def __init__(self, image):
        self.image = image

    def pixel(self, x, y):
        x, y = int(x), int(y)
        if not (0 <= x < self.image.width and 0 <= y < self.image.height):
            raise AssertionError(f"({x}, {y}) lies outside the {self.image.width} x {self.image.height} screenshot")
        return bytes(self.image.pixel(x, y))

    def is_at(self, x, y, colour):
        """Whether the pixel that holds the point (x, y) is of this colour."""
        return self.pixel(x, y) == bytes.fromhex(colour.lstrip("#"))

    def shows(self, box, colour):
        """Whether some pixel within the box is of exactly this colour."""
        left, top = (int(value) for value in box[:2])
        self.pixel(left, top)
        right, bottom = min(int(box[2]), self.image.width - 1), min(int(box[3]), self.image.height - 1)
        needle = bytes.fromhex(colour.lstrip("#"))
        for y in range(top, bottom + 1):
            row = self.image.rows[y][3 * left:3 * (right + 1)]
            at = row.find(needle)
            while at >= 0:
                if at % 3 == 0:
                    return True
                at = row.find(needle, at + 1)
        return False


def middle(box):
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


def holding(entries, x=None, y=None):
    """The index of the entry whose box spans x (or y, or both), -1 when none does."""
    for index, entry in enumerate(entries):
        left, top, right, bottom = entry["box"]
        if (x is None or left <= x < right) and (y is None or top <= y < bottom):
            return index
    return -1


def inside(inner, outer):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def apart(entries):
    """Whether no two of the entries' boxes overlap."""
    boxes = [entry["box"] for entry in entries]
    return not any(a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
                   for i, a in enumerate(boxes) for b in boxes[i + 1:])


def in_order(values):
    return values == sorted(set(values))


def styled(entry, key, colour):
    """Whether the element's computed colour `key` is this #rrggbb colour."""
    return entry["style"][key] == page_layout.rgb(colour)


def check_page(doc, laid, screen, scratch):
    """The page of doc, laid out (page_layout.laid_out() of selectors(doc))
    and seen in the screenshot, shows what doc holds."""
    parts = laid["parts"]
    check_matrix(doc, parts, screen)
    check_table(doc, parts, screen, scratch)
    check_gaps(doc, parts, screen)
    check_charts(doc, parts, screen)
    if "candidates" in doc:
        check_verdicts(doc, parts, screen)


def check_matrix(doc, parts, screen):
    """Each mark of the coverage matrix stands in its feature's column and its
    input's row, in its colour; each gap column has a red header and a tinted
    cell in every row."""
    features, rows = doc["coverage"]["features"], doc["inputs"]
    heads, lines = parts["features"], parts["matrix rows"]
    if not check(len(heads) == len(features) and len(lines) == len(rows),
                 f"the matrix has {len(heads)} feature columns and {len(lines)} rows, the document "
                 f"{len(features)} features and {len(rows)} inputs"):
        return
    check(in_order([head["box"][0] for head in heads]) and in_order([line["box"][1] for line in lines]),
          "the matrix's columns do not stand left to right, or its rows top down, in the document's order")
    wanted = sorted((column, index) for index, r in enumerate(rows)
                    for column, feature in enumerate(features) if feature["id"] in r["features"])
    drawn = sorted((holding(heads, x=middle(mark["box"])[0]), holding(lines, y=middle(mark["box"])[1]))
                   for mark in parts["marks"])
    check(drawn == wanted, f"matrix marks in (column, row) {drawn}, the document has {wanted}")
    for mark in parts["marks"]:
        check(styled(mark, "background", html_report.MARK)
              and screen.is_at(*middle(mark["box"]), html_report.MARK), f"a mark does not show in its colour: {mark}")

    gaps = [column for column, feature in enumerate(features) if not feature["tests"]]
    red = [column for column, head in enumerate(heads)
           if styled(head, "background", html_report.GAP) and screen.shows(head["box"], html_report.GAP)]
    check(red == gaps, f"red headers over columns {red}, the gaps are columns {gaps}")
    tinted = {}
    for cell in parts["gap cells"]:
        x, y = middle(cell["box"])
        if styled(cell, "background", html_report.GAP_TINT) and screen.is_at(x, y, html_report.GAP_TINT):
            tinted.setdefault(holding(heads, x=x), []).append(holding(lines, y=y))
    check(tinted == {column: list(range(len(rows))) for column in gaps},
          f"tinted cells, by column the rows they stand in: {tinted}; each gap column needs one in each of "
          f"{len(rows)} rows")


def check_table(doc, parts, screen, scratch):
    """The table's rows stand top down in the document's order, each name
    whole, a line under each; the problem rows have the amber bar, the others
    not. tesseract reads each plain file name somewhere in the table."""
    rows, lines, names = doc["inputs"], parts["rows"], parts["names"]
    if not check(len(lines) == len(names) == len(rows), f"the table has {len(lines)} rows for {len(rows)} inputs"):
        return
    check(in_order([line["box"][1] for line in lines]), "the table's rows do not stand top down")
    check([name["text"] for name in names] == [r["file"] for r in rows] and not any(n["clipped"] for n in names),
          f"the table's names {[(n['text'], n['clipped']) for n in names]}, the document's {[r['file'] for r in rows]}")
    for r, line, name in zip(rows, lines, names):
        left, top, right, bottom = name["box"]
        bar = (page_layout.rgb(html_report.PROBLEM_EDGE) in name["style"]["shadow"]
               and screen.is_at(left + 2, (top + bottom) / 2, html_report.PROBLEM_EDGE))
        check(bar == ("problem" in line["classes"]) == r["problem"],
              f"{r['file']}: problem {r['problem']}, the row's amber bar {'shows' if bar else 'does not show'}")
        check(styled(name, "border_bottom", html_report.RULE)
              and screen.shows((left, bottom - 2, right, bottom + 1), html_report.RULE),
              f"{r['file']}: no line under its row")

    box = (min(n["box"][0] for n in names), min(n["box"][1] for n in names),
           max(n["box"][2] for n in names), max(n["box"][3] for n in names))
    text = read(screen.image, box, scratch)
    words = re.split(r"[\s/]+", text)
    for r in rows:
        name = os.path.basename(r["file"])
        if re.fullmatch(r"[a-z]+\.dat", name):
            check(any(edits(name, word) <= 1 for word in words),
                  f"tesseract does not read {name!r} in the table: {text}")


def check_gaps(doc, parts, screen):
    """The gaps in words, in the document's order, each whole and apart from
    the others, in the box with the red edge."""
    wanted = [feature["gap"] for feature in doc["coverage"]["features"] if not feature["tests"]]
    boxes, items = parts["gaps"], parts["gap items"]
    if not check(len(boxes) == (1 if wanted else 0), f"{len(boxes)} boxes of gaps for {len(wanted)} gaps") \
            or not wanted:
        return
    left, top, right, bottom = boxes[0]["box"]
    check([item["text"] for item in items] == wanted, f"the gaps read {[i['text'] for i in items]}, not {wanted}")
    check(all(inside(item["box"], boxes[0]["box"]) and not item["clipped"] for item in items) and apart(items),
          f"the gaps do not each stand whole and apart in their box: {[i['box'] for i in items]}")
    check(styled(boxes[0], "border_left", html_report.GAP)
          and screen.is_at(left + 2, (top + bottom) / 2, html_report.GAP), "the gaps' box has no red edge")


def check_charts(doc, parts, screen):
    """One chart for each valid input, in order, apart from the others."""
    valid = [(index, r) for index, r in enumerate(doc["inputs"]) if r["solution"]["verdict"] == "answer"]
    if not check(len(parts["charts"]) == len(valid), f"{len(parts['charts'])} charts for {len(valid)} valid inputs"):
        return
    check(apart(parts["charts"]), "two charts overlap")
    for card, (index, r) in zip(parts["charts"], valid):
        check_chart(r, card, {part: parts[f"chart-{index} {part}"] for part in CHART_PARTS}, screen)


def check_chart(r, card, part, screen):
    """A chart in its frame: the line of the counts from the answer's level
    at the top of the axis down to the lowest count in proportion, its dots,
    the answer's level, and the break of a run until W wraps with the line on
    both sides of it and its label, for such a run only."""
    name = r["file"]
    steps = ((r.get("explain") or {}).get("steps") or {})
    loop = ((r.get("explain") or {}).get("tambril") or {}).get("loop") or {}
    left, top, right, bottom = card["box"]
    edge = html_report.PROBLEM_EDGE if r["problem"] else html_report.CARD
    check(styled(card, "border_left", edge) and screen.shows((left, top, left + 1, bottom), edge),
          f"{name}: the chart's frame is not {edge}")
    check([title["text"] for title in part["h3"]] == [name] and not part["h3"][0]["clipped"],
          f"{name}: the chart's title {[(t['text'], t['clipped']) for t in part['h3']]}")
    counts = steps.get("counts")
    if not check(len(part["svg"]) == (1 if counts else 0),
                 f"{name}: {len(part['svg'])} charts drawn for counts {counts}"):
        return
    wraps = bool(loop.get("wraps"))
    check(screen.shows(card["box"], WRAP) == wraps, f"{name}: the wrap's colour {'is missing' if wraps else 'shows'}")
    if not counts:
        return
    svg = part["svg"][0]["box"]
    stroked = lambda kind, colour: [e for e in part[kind] if styled(e, "stroke", colour)]
    lines, breaks = stroked("svg polyline", LINE), stroked("svg polyline", WRAP)
    answers, axes = stroked("svg path", ANSWER), stroked("svg path", AXIS)
    check(inside(svg, card["box"]), f"{name}: the chart stands out of its frame")
    if not check(lines and len(answers) == 1 and len(axes) == 1 and len(breaks) == wraps,
                 f"{name}: {len(lines)} lines, {len(answers)} answer levels, {len(axes)} axes, {len(breaks)} breaks"):
        return
    points = [point for line in lines for point in line["points"]]
    ys = [y for _, y in points]
    level = answers[0]["box"][1]
    axis_top, axis_bottom = axes[0]["box"][1], axes[0]["box"][3] - step_chart.AXIS_GAP
    low = axis_bottom - (axis_bottom - axis_top) * min(counts) / max(counts)
    check(abs(min(ys) - level) < 0.5 and abs(min(ys) - axis_top) < 0.5 and abs(max(ys) - low) < 0.5
          and all(svg[0] <= x <= svg[2] for x, _ in points),
          f"{name}: the line runs from y {min(ys)} to {max(ys)}, the answer's level is at y {level}, the axis from "
          f"{axis_top} to {axis_bottom}: the counts {min(counts)}..{max(counts)} belong at {axis_top}..{low:.1f}")
    dots = [dot for dot in part["svg circle"] if styled(dot, "fill", LINE)]
    check(all(screen.is_at(*middle(dot["box"]), LINE) for dot in dots), f"{name}: a dot of the line does not show")
    check(screen.shows((answers[0]["box"][0], level - 2, answers[0]["box"][2], level + 1), ANSWER),
          f"{name}: the answer's level does not show")
    ends = [text for text in part["svg text"] if f"ends after step {loop.get('steps')}" in text["text"]]
    check(bool(ends) == bool(loop), f"{name}: {len(ends)} lines that tambril ends after step {loop.get('steps')}")
    if wraps:
        gap_left, _, gap_right, _ = breaks[0]["box"]
        check(any(x < gap_left for x, _ in points) and any(x > gap_right for x, _ in points),
              f"{name}: the line does not run on both sides of the break")
        labels = [text for text in part["svg text"] if f"{step_chart.WRAP_STEPS} steps" in text["text"]
                  and styled(text, "fill", WRAP)]
        check(len(labels) == 1 and all(inside(text["box"], svg) for text in labels + ends),
              f"{name}: the label of the {step_chart.WRAP_STEPS} steps until W wraps, or the line of its end, "
              f"not whole in the chart: {[(t['text'], t['box']) for t in labels + ends]}, the chart at {svg}")


def check_verdicts(doc, parts, screen):
    """Each cell of the verdict matrix stands in its candidate's column and its
    input's row, named and coloured as its verdict; the failed expectations
    stand in words in the box with the purple edge."""
    judged = doc["candidates"]
    heads, lines = parts["candidates"], parts["verdict rows"]
    wanted = sorted((column, index, run["verdict"]) for column, candidate in enumerate(judged)
                    for index, run in enumerate(candidate["runs"]))
    drawn = []
    for cell in parts["verdicts"]:
        x, y = middle(cell["box"])
        left, top, _, _ = cell["box"]
        seen = [verdict for verdict, colour in candidate_page.VERDICT_COLOURS.items()
                if styled(cell, "background", colour) and screen.is_at(left + 2, top + 2, colour)
                and cell["text"].split()[:1] == [candidate_page.SHORT[verdict]]]
        drawn.append((holding(heads, x=x), holding(lines, y=y), seen[0] if seen else f"unseen: {cell}"))
    check(sorted(drawn) == wanted and len(heads) == len(judged),
          f"verdict cells {sorted(drawn)} under {len(heads)} candidates, the document has {wanted}")

    failed = [candidate["failure"] for candidate in judged if candidate["failure"]]
    boxes, items = parts["failures"], parts["failure items"]
    if not check(len(boxes) == (1 if failed else 0), f"{len(boxes)} boxes of failed expectations for {len(failed)}") \
            or not failed:
        return
    left, top, right, bottom = boxes[0]["box"]
    check([item["text"] for item in items] == failed
          and all(inside(item["box"], boxes[0]["box"]) and not item["clipped"] for item in items),
          f"the failed expectations read {[(i['text'], i['clipped']) for i in items]}, not {failed}")
    check(styled(boxes[0], "border_left", candidate_page.FAILED)
          and screen.is_at(left + 2, (top + bottom) / 2, candidate_page.FAILED),
          "the failed expectations' box has no edge")


def edits(a, b):
    """The fewest single-character edits that turn a into b."""
    column = list(range(len(b) + 1))
    for i, char in enumerate(a, 1):
        previous, column[0] = column[0], i
        for j in range(1, len(b) + 1):
            previous, column[j] = column[j], min(column[j] + 1, column[j - 1] + 1, previous + (char != b[j - 1]))
    return column[-1]


def read(image, box, scratch):
    """The text tesseract reads within a box of the screenshot, as one block
    of lines (the box enlarged twice over: small type reads better so)."""
    left, top, right, bottom = (int(value) for value in box)
    crop = image.crop_ppm(max(left - 4, 0), max(top - 4, 0), min(right + 5, image.width), min(bottom + 5, image.height),
                          scale=2)
    text = page_screenshot.read_text(crop, scratch, 6)
    if os.environ.get("SHOW_TEXT"):
        print(text)
    return " ".join(text.split())


# ---------------------------------------------------------------- the tool's page

# A small set with each kind of row: valid, invalid, a run until W wraps, the
# solvers differing, and a name that HTML would take for markup.
TOOL_SET = {
    "valid.dat": "3\n1 0 0\n3\n1 2\n2 3\n3 1\n",                # a triangle: 3
    "valid.sol": "3\n",
    "invalid.dat": "3\n1 0 0\n2\n1 2\n2 1\n",                    # the pair 1 2 twice: line 74
    "wraps.dat": "6\n1 0 0 0 0 0\n5\n1 2\n2 3\n3 4\n4 5\n5 6\n",    # a path: on until W wraps
    "differs.dat": "2\n1 0\n1 1 2\n",                            # both ends on the count's line
    "<i>odd & co.dat": "1\n1\n0\n",                                # one marked vertex: 1, tambril 0
}


# Candidates judged on it, with a verdict of each kind, and one that fails its
# folder's expectation: stdio.py never ends in a run-time error. A memory hog
# (made in check_tool_page) is MEMORY LIMIT where a control group limits the
# memory, as it does where CI runs; elsewhere it shows as a RUN-TIME ERROR.
SUBMISSIONS = {"accepted": ["simulate.cpp"], "wrong_answer": ["no_initial.py", "junk.sh"],
               "time_limit_exceeded": ["forker.sh"], "run_time_error": ["crash.sh", "../accepted/stdio.py"]}


def check_tool_page(scratch):
    """check-tests --html on TOOL_SET, with candidates judged on it, writes the
    page of its document, and the page shows it."""
    os.mkdir(os.path.join(scratch, "set"))
    for name, content in TOOL_SET.items():
        with open(os.path.join(scratch, "set", name), "w") as file:
            file.write(content)
    for folder, programs in SUBMISSIONS.items():
        os.makedirs(os.path.join(scratch, "submissions", folder))
        for program in programs:
            shutil.copy2(os.path.join(source, "tests", "tools", "submissions", folder, program),
                         os.path.join(scratch, "submissions", folder))
    with open(os.path.join(scratch, "silent.sh"), "w") as file:
        file.write("#!/bin/sh\n")
    os.chmod(os.path.join(scratch, "silent.sh"), 0o755)
    os.makedirs(os.path.join(scratch, "submissions", "memory_limit_exceeded"))
    with open(os.path.join(scratch, "submissions", "memory_limit_exceeded", "hog.py"), "w") as file:
        file.write("#!/usr/bin/env python3\nchunks = []\nwhile True:\n    chunks.append(bytearray(1 << 20))\n")
    json_path, html_path = os.path.join(scratch, "set.json"), os.path.join(scratch, "set.html")
    # The set named from the scratch folder: the same names on every run, so the same page.
    run = subprocess.run([sys.executable, os.path.join(source, "tools", "check-tests"), "--build", build,
                          "--json", json_path, "--html", html_path, "--jobs", "2", "--time-limit", "1", "--memory-limit", "48",
                          "--submissions", "submissions", "--candidate", "silent.sh", "set"], cwd=scratch,
                         capture_output=True, text=True, timeout=300, env=dict(os.environ, TMPDIR=scratch))
    if not check(run.returncode == 1 and os.path.isfile(html_path),
                 f"check-tests --html exited {run.returncode}, page written: {os.path.isfile(html_path)}: "
                 f"{run.stderr[-2000:]}"):
        return
    with open(json_path, encoding="utf-8") as file:
        doc = json.load(file)
    for problem in check_json_schema.problems(doc):
        check(False, f"--json report: {problem}")
    # Every valid input here is small: each has the explainer's drawing after its chart.
    drawn = drawings.collect([os.path.join(scratch, r["file"]) for r in doc["inputs"]], doc["inputs"],
                             os.path.join(build, "explain", "tambril-explain"))
    check(sorted(drawn) == [i for i, r in enumerate(doc["inputs"]) if r["solution"]["verdict"] == "answer"],
          f"drawings of rows {sorted(drawn)}")
    with open(html_path, encoding="utf-8") as file:
        check(file.read() == html_report.render(doc, drawn),
              "--html wrote another page than its document's with the explainer's drawings")

    # What the picture must then show, so that a page short of it cannot pass.
    rows = {os.path.basename(r["file"]): r for r in doc["inputs"]}
    loops = {name: ((r["explain"] or {}).get("tambril") or {}).get("loop") or {} for name, r in rows.items()}
    check(sorted(rows) == sorted(name for name in TOOL_SET if name.endswith(".dat")), f"rows {sorted(rows)}")
    check({name for name, r in rows.items() if r["problem"]} == {"invalid.dat", "differs.dat"}, "problem rows")
    check([name for name, loop in loops.items() if loop.get("wraps")] == ["wraps.dat"], f"loops {loops}")
    check(doc["coverage"]["gaps"], "a set this small leaves no gap")
    verdicts = {verdict for candidate in doc["candidates"] for verdict in (r["verdict"] for r in candidate["runs"])}
    every, failing = set(candidate_page.VERDICT_COLOURS), ["run_time_error/stdio.py"]
    if doc["summary"]["isolation"]["memory_limit_by"] == "address space":
        every.discard("MEMORY LIMIT")
        failing.append("memory_limit_exceeded/hog.py")
    check(verdicts == every, f"the candidates' verdicts are only {sorted(verdicts)}")
    check([c["label"] for c in doc["candidates"] if c["failure"]] == failing,
          f"failed expectations: {[c['failure'] for c in doc['candidates']]}")

    laid, screen = seen_whole(html_path, selectors(doc), scratch)
    check_page(doc, laid, screen, scratch)

    # The same page with its marks moved one column on: the check must see it.
    moved = os.path.join(scratch, "moved.html")
    with open(html_path, encoding="utf-8") as file:
        page = file.read()
    with open(moved, "w", encoding="utf-8") as file:
        file.write(page.replace("</style>", ".matrix td.cell a { position: relative; left: 22px; }</style>", 1))
    laid, screen = seen_whole(moved, PARTS, scratch)
    seen = problems(check_matrix, doc, laid["parts"], screen)
    check(any(problem.startswith("matrix marks in (column, row)") for problem in seen),
          f"the page with its marks moved passed the matrix check: {seen}")


def seen_whole(html_path, chosen, scratch):
    """The layout of the chosen parts and the screen of a window as tall as
    the page, so that every part of it is in the screenshot."""
    height = page_layout.laid_out(html_path, scratch, WIDTH, 1000, {})["page"][1]
    png = os.path.join(scratch, os.path.basename(html_path) + ".png")
    page_screenshot.screenshot(html_path, png, scratch, WIDTH, height)
    return page_layout.laid_out(html_path, scratch, WIDTH, height, chosen), Screen(png_pixels.read(png))


def problems(function, *arguments):
    """What a check function finds wrong, kept apart from this test's failures."""
    global failures
    kept, failures = failures, []
    try:
        function(*arguments)
        return failures
    finally:
        failures = kept


def main():
    if not check_source():
        return report()   # a page that runs a script is not shown to a browser that waits on it
    scratch = tempfile.mkdtemp(prefix="html-report-test.")
    try:
        check_tool_page(scratch)
    except AssertionError as error:
        check(False, str(error))
    finally:
        if failures and os.environ.get("KEEP_PICTURES"):
            print(f"pictures kept in {scratch}", file=sys.stderr)
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    return report()


def report():
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
