"""tambril-explain's drawing of one input (its --svg form), for a page to
include: the graph and its marks step by step as one <svg> element, or, where
there is no drawing (too many vertices, a file solution rejects, no
Graphviz), one SVG line that says why. The drawing is made by the explainer
alone; the tools only put it in their pages."""

DRAWING_LIMIT = 4 << 20   # bytes kept of its output: a drawing of 40 vertices is about 100 KB


def command(program, input_path):
    return [program, "--svg", "-", input_path]


def read_drawing(run):
    """(svg, None) from the explainer's run, or (None, why there is none) when
    it did not write one. The svg may be the line that says why it has no
    pictures: either is for the page."""
    if run.start_error:
        return None, f"tambril-explain cannot start: {run.start_error}"
    if run.wall_exceeded:
        return None, "tambril-explain drew nothing within its time"
    if run.signal is not None or run.status not in (0, 1):
        how = f"signal {run.signal}" if run.signal is not None else f"status {run.status}"
        return None, f"tambril-explain drew nothing ({how})"
    svg = run.stdout.decode("utf-8", "replace")
    if not svg.startswith("<svg ") or not svg.rstrip().endswith("</svg>"):
        return None, "tambril-explain wrote no drawing"
    return svg, None
