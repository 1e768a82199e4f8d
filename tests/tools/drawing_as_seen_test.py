#!/usr/bin/env python3
"""Checks tambril-explain's drawing as a person sees it: the page that
--html writes for a known 5-vertex input is drawn by headless Chromium, and
at each vertex's place in each step's picture (read from the page's own SVG,
whose origin is where the browser lays the drawing out) the pixels must show
the vertex marked or unmarked as the steps say, and the
answer's step must have the orange frame. The same check on a copy of the
page with one mark drawn wrong must fail, so the check can see a wrong mark.

  drawing_as_seen_test.py BUILD_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_layout  # noqa: E402
import page_screenshot  # noqa: E402
import png_pixels  # noqa: E402

EXPLAIN = os.path.join(os.path.abspath(sys.argv[1]), "explain", "tambril-explain")
SVG = "{http://www.w3.org/2000/svg}"

# The path 1-2-3-4-5 marked at 1: the marked vertices after steps 0 to 5,
# and the step where the answer 3 comes first.
PATH5 = "5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n"
MARKED = [{1}, {2}, {1, 3}, {2, 4}, {1, 3, 5}, {2, 4}]
ANSWER_STEP = 4

MARK, WHITE, ANSWER = (192, 57, 43), (255, 255, 255), (230, 126, 34)


def near(colour, wanted, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def translation(element):
    x, y = re.fullmatch(r"translate\(([\d.]+),([\d.]+)\)", element.get("transform")).groups()
    return float(x), float(y)


def layout(html):
    """From the page's SVG: its size, and for each step its picture's place,
    width and each vertex's centre and radius within it."""
    svg = ElementTree.fromstring(re.search(r"<svg .*?</svg>", html, re.S).group(0))
    steps = {}
    for group in svg.iter(SVG + "g"):
        if group.get("data-step") is None:
            continue
        frame = group.find(SVG + "rect")
        vertices = {int(circle.get("data-vertex")): (float(circle.get("cx")), float(circle.get("cy")), float(circle.get("r")))
                    for circle in group.iter(SVG + "circle")}
        steps[int(group.get("data-step"))] = (translation(group), float(frame.get("width")), vertices)
    return float(svg.get("width")), float(svg.get("height")), steps


def problems_seen(html_path, scratch):
    """What the screenshot of the page shows wrong, as lines; none when every
    vertex of every step shows as the steps say."""
    with open(html_path, encoding="utf-8") as page:
        width, height, steps = layout(page.read())
    window = (int(width) + 120, int(height) + 400)
    png = os.path.join(scratch, os.path.basename(html_path) + ".png")
    page_screenshot.screenshot(html_path, png, scratch, *window)
    image = png_pixels.read(png)
    # Where the browser lays the drawing out gives where the SVG's origin is
    # on the screen.
    drawings = page_layout.laid_out(html_path, scratch, *window, {"drawing": "svg.tambril-drawing"})["parts"]["drawing"]
    if len(drawings) != 1:
        return [f"{len(drawings)} drawings on the page"]
    left, top, right, bottom = drawings[0]["box"]
    problems = []
    if (right - left, bottom - top) != (width, height):
        problems.append(f"the drawing is {right - left:g} x {bottom - top:g} on the page, not {width:g} x {height:g}")
    if sorted(steps) != list(range(len(MARKED))):
        problems.append(f"pictures of steps {sorted(steps)}, not 0 to {len(MARKED) - 1}")
    for t, ((x, y), side, vertices) in sorted(steps.items()):
        if sorted(vertices) != [1, 2, 3, 4, 5]:
            problems.append(f"step {t}: vertices {sorted(vertices)}")
            continue
        for v, (cx, cy, r) in sorted(vertices.items()):
            # Every pixel well inside the vertex's circle is its fill.
            px, py = left + x + cx, top + y + cy
            inner = int(r / 2)
            colours = [image.pixel(round(px) + dx, round(py) + dy)
                       for dx in range(-inner, inner + 1) for dy in range(-inner, inner + 1)]
            marked = all(near(colour, MARK) for colour in colours)
            unmarked = all(near(colour, WHITE) for colour in colours)
            expected = v in MARKED[t] if t < len(MARKED) else None
            if not (marked if expected else unmarked):
                shown = "marked" if marked else "unmarked" if unmarked else f"neither (e.g. {colours[0]})"
                problems.append(f"step {t}, vertex {v} at ({px:.0f}, {py:.0f}): shows {shown}, "
                                f"should be {'marked' if expected else 'unmarked'}")
        # The frame's top edge, midway along: orange for the answer's step alone.
        edge = image.pixel(round(left + x + side / 2), round(top + y))
        if near(edge, ANSWER, 40) != (t == ANSWER_STEP):
            problems.append(f"step {t}: the frame is {edge}, " +
                            ("not the answer's orange" if t == ANSWER_STEP else "the answer's orange"))
    return problems


def main():
    scratch = tempfile.mkdtemp(prefix="drawing-as-seen-")
    keep = False
    try:
        with open(os.path.join(scratch, "five.dat"), "w") as file:
            file.write(PATH5)
        run = subprocess.run([EXPLAIN, "--html", "page.html", "five.dat"], cwd=scratch, capture_output=True, text=True,
                             timeout=60)
        if run.returncode != 0:
            raise SystemExit(f"tambril-explain --html: status {run.returncode}: {run.stderr}")
        page = os.path.join(scratch, "page.html")
        failures = problems_seen(page, scratch)

        # One mark drawn wrong: vertex 3 left blank after step 2.
        with open(page, encoding="utf-8") as file:
            html = file.read()
        group = re.search(r'<g data-step="2" .*?</g>\n', html).group(0)
        wrong = group.replace('<circle data-vertex="3" ', '<circle data-vertex="3" class="altered" ', 1)
        wrong = re.sub(r'(class="altered" [^>]*fill=")#c0392b"', r'\1#ffffff"', wrong)
        if wrong == group or "#ffffff\"/><circle data-vertex=\"4\"" not in wrong:
            failures.append("the test could not alter vertex 3 of step 2")
        altered = os.path.join(scratch, "altered.html")
        with open(altered, "w", encoding="utf-8") as file:
            file.write(html.replace(group, wrong))
        seen = problems_seen(altered, scratch)
        if not any(line.startswith("step 2, vertex 3 ") and "shows unmarked, should be marked" in line for line in seen):
            failures.append("the page with vertex 3 blank after step 2 passed the check: " + "; ".join(seen))
        if len(seen) != 1:
            failures.append("the altered page shows more than the one wrong mark: " + "; ".join(seen))

        for line in failures:
            print(line, file=sys.stderr)
        keep = bool(failures) and os.environ.get("KEEP_PICTURES") == "1"
        if keep:
            print(f"pictures kept in {scratch}", file=sys.stderr)
        return 1 if failures else 0
    finally:
        if not keep:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
