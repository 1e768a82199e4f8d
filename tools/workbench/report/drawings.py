"""The explainer's drawings of the small valid inputs, for the cards of the
HTML page: one run of tambril-explain --svg on each. Inputs that it would not
draw anyway (more vertices than it draws) are not run again; it alone decides
what it draws."""

import os
import shutil
import tempfile
from html import escape

from . import drawing
from .. import signals
from ..limits import Limits
from ..run import engine
from ..verdict import SolverVerdict

LARGEST_DRAWN = 40        # tambril-explain's own limit, mirrored here only to save its runs
SECONDS = 60.0


def worth_drawing(row):
    """A valid input whose explainer's document does not tell of more vertices than are drawn."""
    solution = row.get("solution") if isinstance(row.get("solution"), dict) else {}
    if solution.get("verdict") != SolverVerdict.ANSWER:
        return False
    explained = row.get("explain") if isinstance(row.get("explain"), dict) else {}
    graph = explained.get("graph") if isinstance(explained.get("graph"), dict) else {}
    vertices = graph.get("vertices")
    return not isinstance(vertices, int) or vertices <= LARGEST_DRAWN


def collect(inputs, rows, explain_program):
    """{row index: svg} for each small valid input; an input the explainer
    could not draw at all gets its reason as a line of the page instead."""
    scratch = None
    try:
        with signals.held():
            scratch = tempfile.mkdtemp(prefix="check-tests-drawings.")
        drawings = {}
        for index, (path, row) in enumerate(zip(inputs, rows)):
            if not worth_drawing(row):
                continue
            run = engine.run(drawing.command(explain_program, os.path.abspath(path)), scratch,
                             Limits.of_wall(SECONDS), engine.Trusted(), keep=drawing.DRAWING_LIMIT, measured=False)
            svg, why = drawing.read_drawing(run)
            drawings[index] = svg if svg is not None else f'<p class="none">{escape(why)}</p>'
        return drawings
    finally:
        with signals.cleaning():
            if scratch:
                shutil.rmtree(scratch, ignore_errors=True)
