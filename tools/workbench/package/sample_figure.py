"""The sample's graph as a figure of the CMS statement: Graphviz's neato lays
the vertices out (-Tplain: each node's centre in inches), and LaTeX's own
picture environment draws them, each vertex a circle with its number,
filled when it is marked, each edge a straight line between two circles.
So the figure is vector, needs nothing beyond texlive-latex-base, and
carries no date of its own (a PDF from Graphviz would). Without neato, or
for a sample too large to read drawn, there is no figure, and a note says
why."""

import os

from ..errors import Failure
from ..limits import Limits
from ..run import engine
from .pictures import LARGEST_DRAWN, LAYOUT_PROGRAM
from .statement import SAMPLE_CAPTION

SECONDS = 60        # neato lays out a small graph in milliseconds
RADIUS = 7.0        # pt; LaTeX's own filled circles go up to 15 pt across
LARGEST_SIDE = 170  # pt: the layout is scaled down to fit this, never up
MARGIN = RADIUS + 1


def graph(data):
    """(marks, edges) of an input in the validator's layout."""
    lines = data.split(b"\n")
    marks = [int(word) for word in lines[1].split()]
    edges = [tuple(int(word) for word in line.split()) for line in lines[3:3 + int(lines[2])]]
    return marks, edges


def layout(program, marks, edges):
    """Each vertex's centre in inches, as neato places it."""
    dot = ["graph sample {", "  node [shape=circle, width=0.3, fixedsize=true];"]
    dot += [f"  {vertex};" for vertex in range(1, len(marks) + 1)]
    dot += [f"  {x} -- {y};" for x, y in edges] + ["}", ""]
    given = engine.in_memory("\n".join(dot).encode("ascii"))
    try:
        done = engine.run([program, "-Tplain"], ".", Limits.of_wall(SECONDS), engine.Trusted(), stdin=given,
                          keep=1 << 20, errors=1 << 16, measured=False)
    finally:
        os.close(given)
    if done.start_error or done.returncode != 0:
        why = done.start_error or done.stderr.decode("utf-8", "replace").strip()[:200]
        raise Failure(f"{LAYOUT_PROGRAM} cannot lay out the sample's graph: {why}")
    centres = {}
    for line in done.stdout.decode("ascii", "replace").splitlines():
        words = line.split()
        if words[:1] == ["node"]:
            centres[int(words[1])] = (float(words[2]), float(words[3]))
    if sorted(centres) != list(range(1, len(marks) + 1)):
        raise Failure(f"{LAYOUT_PROGRAM} did not place every vertex of the sample's graph")
    return centres


def picture(marks, edges, centres):
    """The LaTeX of the figure from the vertices' centres in inches."""
    xs, ys = [x for x, _ in centres.values()], [y for _, y in centres.values()]
    span = max(max(xs) - min(xs), max(ys) - min(ys), 1e-9) * 72
    scale = 72 * min(1.0, LARGEST_SIDE / span)
    place = {vertex: (MARGIN + (x - min(xs)) * scale, MARGIN + (y - min(ys)) * scale)
             for vertex, (x, y) in centres.items()}
    width = MARGIN * 2 + (max(xs) - min(xs)) * scale
    height = MARGIN * 2 + (max(ys) - min(ys)) * scale
    lines = ["\\begin{center}", "\\setlength{\\unitlength}{1pt}", "\\thicklines",
             f"\\begin{{picture}}({width:.1f},{height:.1f})"]
    for x, y in edges:
        (x1, y1), (x2, y2) = place[x], place[y]
        length = max(((x2 - x1) ** 2 + (y2 - y1) ** 2) ** 0.5, 1e-9)
        # From circle to circle, so no line shows inside an open one.
        dx, dy = (x2 - x1) / length * RADIUS, (y2 - y1) / length * RADIUS
        a, b = (x1 + dx, y1 + dy), (x2 - dx, y2 - dy)
        middle = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        lines.append(f"\\qbezier({a[0]:.1f},{a[1]:.1f})({middle[0]:.1f},{middle[1]:.1f})({b[0]:.1f},{b[1]:.1f})")
    for vertex, (x, y) in sorted(place.items()):
        marked = marks[vertex - 1] == 1
        label = f"\\textcolor{{white}}{{{vertex}}}" if marked else str(vertex)
        lines.append(f"\\put({x:.1f},{y:.1f}){{\\circle{'*' if marked else ''}{{{2 * RADIUS:.0f}}}}}")
        lines.append(f"\\put({x:.1f},{y:.1f}){{\\makebox(0,0){{\\scriptsize {label}}}}}")
    lines += ["\\end{picture}", "", "\\smallskip", f"{{\\small {SAMPLE_CAPTION}}}", "\\end{center}", ""]
    return "\n".join(lines)


def figure(program, data, notes):
    """The sample's figure as LaTeX, or None with a note; program: neato's
    path, or None when it is missing."""
    marks, edges = graph(data)
    if program is None:
        notes.append(f"Graphviz's {LAYOUT_PROGRAM} is not on PATH: the CMS statement does not draw the sample")
        return None
    if len(marks) > LARGEST_DRAWN:
        notes.append(f"the sample has more than {LARGEST_DRAWN} vertices: the CMS statement does not draw it")
        return None
    return picture(marks, edges, layout(program, marks, edges))
