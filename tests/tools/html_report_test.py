#!/usr/bin/env python3
"""Checks the HTML page of check-tests: render() on documents made here (hostile
file names escaped, nothing loaded from elsewhere, a row without explain, an
empty set, long runs drawn small), then the page as a person sees it: Chromium
renders it into a PNG whose pixels must show every mark of the coverage matrix
in its place, each gap column, a bar on each problem row and a chart for each
valid input (its line, its answer level and, for a run until W wraps, the
break), the verdict matrix of the candidates judged on the set (each cell in
its place in its verdict's colour), and tesseract must read the file names,
the gaps and the expectations that fail in it.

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

from workbench.check_tests import candidate_page, drawings, html_report, step_chart  # noqa: E402
import page_screenshot  # noqa: E402
import png_pixels  # noqa: E402
import report_picture  # noqa: E402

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

WINDOW = (1400, 4400)   # tall enough for every chart below the small inputs' drawings


def colours():
    verdicts = {f"verdict {verdict}": colour for verdict, colour in candidate_page.VERDICT_COLOURS.items()}
    return {**verdicts, "failed": candidate_page.FAILED, "mark": html_report.MARK, "gap_tint": html_report.GAP_TINT, "problem_edge": html_report.PROBLEM_EDGE,
            "card": html_report.CARD, "rule": html_report.RULE, "gap": html_report.GAP, "line": step_chart.COLOURS["line"],
            "answer": step_chart.COLOURS["answer"], "wrap": step_chart.COLOURS["wrap"], "axis": step_chart.COLOURS["axis"]}


def expected_cells(rows, features):
    """The marks the matrix must show as (column, row): columns are the
    features some row has, rows the rows with some feature, both in order."""
    used = [f for f in features if any(f["id"] in r.get("features", []) for r in rows)]
    marked_rows = [r for r in rows if r.get("features")]
    return {(used.index(f), marked_rows.index(r)) for r in marked_rows for f in used if f["id"] in r["features"]}


def check_picture(name, doc, png, scratch):
    """The screenshot png of the page of doc shows what doc holds."""
    image = png_pixels.read(png)
    picture = report_picture.Picture(image, colours())
    rows, features = doc["inputs"], doc["coverage"]["features"]
    prefix = f"{name}: "

    cells, xs, _, marks = picture.matrix_marks()
    wanted = expected_cells(rows, features)
    check(cells == wanted and marks == len(wanted),
          prefix + f"matrix marks {sorted(cells)} ({marks} drawn), the document has {sorted(wanted)}")

    # Gap columns, told by their tint, stand where their feature stands among the marked columns.
    columns = picture.gap_columns()
    check(all(cells == len(rows) for _, cells in columns),
          prefix + f"gap columns (x, cells) {columns}, each should have a cell for each of {len(rows)} rows")
    gaps = [x for x, _ in columns]
    headers = picture.gap_headers()
    check(len(headers) == len(gaps) and all(abs(h - x) <= 3 for h, x in zip(headers, gaps)),
          prefix + f"red gap headers at x {headers}, tinted gap columns at x {gaps}")
    seen = ["gap" for _ in gaps] + ["marked" for _ in xs]
    order = [kind for _, kind in sorted(zip(gaps + xs, seen))]
    wanted_order = ["gap" if not f["tests"] else "marked" for f in features]
    check(order == wanted_order, prefix + f"matrix columns left to right {order}, the document has {wanted_order}")

    bars = picture.problem_bars()
    problems = sum(1 for r in rows if r["problem"])
    check(len(bars) == problems, prefix + f"{len(bars)} problem rows drawn, the document has {problems}")

    valid = [r for r in rows if r["solution"]["verdict"] == "answer"]
    frames = picture.chart_frames()
    if check(len(frames) == len(valid), prefix + f"{len(frames)} chart frames for {len(valid)} valid inputs"):
        for frame, r in zip(frames, valid):
            check_chart(prefix + r["file"], picture, frame, r, scratch)

    # Under the table's header and each row a line: every row is there; tesseract reads the names in order.
    rules = picture.table_rules()
    if check(len(rules) == len(rows) + 1, prefix + f"{len(rules)} lines in the table for {len(rows)} rows"):
        (top, left, right), bottom = rules[0], rules[-1][0]
        text = read(image, (left, top - 24, right + 1, bottom + 1), scratch, layout=6)
        position = 0
        for r in rows:
            found = read_in(text, r["file"], position)
            check(found >= 0, prefix + f"tesseract does not read {r['file']!r} after the rows before it in: {text}")
            position = max(found, position)

    box = picture.gap_box()
    wanted_gaps = [f["gap"] for f in features if not f["tests"]]
    if check(bool(box) == bool(wanted_gaps), prefix + f"the gaps box is {'missing' if wanted_gaps else 'there'}"):
        text = read(image, box, scratch)
        for gap in wanted_gaps:
            check(read_in(text, gap) >= 0, prefix + f"tesseract does not read the gap {gap!r} in: {text}")
    if "candidates" in doc:
        check_verdicts(prefix, picture, doc, scratch)


def check_verdicts(prefix, picture, doc, scratch):
    """Each cell of the verdict matrix stands in its candidate's column and its
    input's row in its verdict's colour; the failed expectations read in words."""
    judged = doc["candidates"]
    wanted = {(column, row, run["verdict"]) for column, candidate in enumerate(judged)
              for row, run in enumerate(candidate["runs"])}
    boxes = [(box, verdict) for verdict in candidate_page.VERDICT_COLOURS
             for box in report_picture.sized(picture.regions(f"verdict {verdict}"), 50, 120, 14, 30)]
    xs = report_picture.clusters((box[0] + box[2]) / 2 for box, _ in boxes)
    ys = report_picture.clusters((box[1] + box[3]) / 2 for box, _ in boxes)
    drawn = {(report_picture.nearest(xs, (box[0] + box[2]) / 2), report_picture.nearest(ys, (box[1] + box[3]) / 2),
              verdict) for box, verdict in boxes}
    check(drawn == wanted and len(boxes) == len(wanted),
          prefix + f"verdict cells {sorted(drawn)} ({len(boxes)} drawn), the document has {sorted(wanted)}")
    failures = [candidate["failure"] for candidate in judged if candidate["failure"]]
    edges = report_picture.sized(picture.regions("failed"), 5, 7, 20)
    if check(bool(edges) == bool(failures), prefix + f"the box of failed expectations is {'missing' if failures else 'there'}"):
        for failure in failures:
            left, top, _, bottom = edges[0]
            text = read(picture.image, (left + 7, top, picture.image.content_box()[2], bottom + 1), scratch)
            check(read_in(text, failure) >= 0, prefix + f"tesseract does not read {failure!r} in: {text}")


def read_in(text, wanted, start=0):
    """Where `wanted` ends in what tesseract read from `start` on, or -1; one
    character in twenty may be misread (co as ca, say), never a whole name."""
    if wanted in text[start:]:
        return text.index(wanted, start) + len(wanted)
    allowed = max(1, len(wanted) // 20)
    # The fewest edits that turn wanted[:i] into some text ending at the current position.
    column = list(range(len(wanted) + 1))
    for position in range(start, len(text)):
        previous, column[0] = column[0], 0
        for i in range(1, len(wanted) + 1):
            substituted = previous + (wanted[i - 1] != text[position])
            previous, column[i] = column[i], min(substituted, column[i] + 1, column[i - 1] + 1)
        if column[-1] <= allowed:
            return position + 1
    return -1


def read(image, box, scratch, layout=3):
    """The text tesseract reads within a box of the screenshot, on one line
    (the box enlarged twice over: small type reads better so)."""
    left, top, right, bottom = box
    crop = image.crop_ppm(max(left, 0), max(top, 0), min(right, image.width), min(bottom, image.height), scale=2)
    text = page_screenshot.read_text(crop, scratch, layout)
    if os.environ.get("SHOW_TEXT"):
        print(text)
    return " ".join(text.replace("\u2019", "'").replace("\u2018", "'").split())


def check_chart(name, picture, frame, r, scratch):
    steps = ((r.get("explain") or {}).get("steps") or {})
    loop = ((r.get("explain") or {}).get("tambril") or {}).get("loop") or {}
    line, answer, wrap = (picture.inside(colour, frame) for colour in ("line", "answer", "wrap"))
    drawn = bool(steps.get("counts"))
    check(bool(line) == drawn and bool(answer) == drawn,
          f"{name}: chart line {report_picture.pixel_count(line)} px, answer {report_picture.pixel_count(answer)} px, "
          f"{'with' if drawn else 'without'} counts")
    check(bool(wrap) == bool(loop.get("wraps")), f"{name}: wrap break {report_picture.pixel_count(wrap)} px, "
          f"wraps {loop.get('wraps')}")
    if drawn and line and answer:
        # The highest count is the answer, at the top of the axis; the lowest
        # count stands in proportion (the dots stand out 2 pixels from the line).
        counts = steps["counts"]
        top, bottom = min(y for y, _, _ in line), max(y for y, _, _ in line)
        level = report_picture.busiest_row(answer)
        axis_top, axis_bottom = picture.plot_area(frame)
        low = axis_bottom - (axis_bottom - axis_top) * min(counts) / max(counts)
        check(abs(top - level) <= 3 and abs(top - axis_top) <= 3 and abs(bottom - low) <= 3,
              f"{name}: the line runs from y {top} to {bottom}, the answer level is at y {level}, the axis from "
              f"{axis_top} to {axis_bottom}: the counts {min(counts)}..{max(counts)} belong at {axis_top}..{low:.0f}")
    if wrap and line:
        # The last steps follow the break, the settling part precedes it.
        left, _, right, _ = picture.tallest_inside("wrap", frame)
        check(any(last < left for _, _, last in line) and any(first > right for _, first, _ in line),
              f"{name}: the line does not run on both sides of the break")
        text = read(picture.image, frame, scratch)
        check(f"{step_chart.WRAP_STEPS} steps" in text and f"ends after step {loop.get('steps')}" in text,
              f"{name}: tesseract does not read the wrap's label in: {text}")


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

    png = os.path.join(scratch, "set.png")
    page_screenshot.screenshot(html_path, png, scratch, *WINDOW)
    check_picture("check-tests --html", doc, png, scratch)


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
