"""The judges' pictures of the cases: NAME.svg beside NAME.in for each
sample and secret case of up to 40 vertices, drawn from the input as packed
by tambril-explain --picture (the graph with its marks as read), one run a
case, in parallel. Graphviz lays the graph out: without it there are no
pictures, and one note says so; the larger cases are named in one note."""

import os
import shutil

from ..errors import Failure
from ..limits import Limits
from ..names import shown
from ..run import engine, pool

LARGEST_DRAWN = 40          # tambril-explain's own limit: the larger cases are not run
LAYOUT_PROGRAM = "neato"    # the Graphviz program tambril-explain starts from PATH
SECONDS = 60                # a picture takes a few hundredths of a second
KEPT = 1 << 20              # bytes of a picture kept; one of 40 vertices is some 10 KB
NAMES_SHOWN = 8


def vertices(data):
    """N of an input in the validator's layout: its first line."""
    return int(data.split(b"\n", 1)[0])


def picture(explain, case, data):
    """The SVG bytes of one case's picture; Failure when there is none."""
    given = engine.in_memory(data)
    try:
        run = engine.run([explain, "--picture", "-", "/dev/stdin"], ".", Limits.of_wall(SECONDS), engine.Trusted(),
                         stdin=given, keep=KEPT, errors=1 << 16, measured=False)
    finally:
        os.close(given)
    # Status 1 with a picture: a case tambril does not answer, drawn all the same.
    if run.status in (0, 1) and run.stdout.startswith(b"<svg ") and run.stdout.endswith(b"</svg>\n"):
        return run.stdout
    if run.start_error:
        why = f"cannot be started: {run.start_error}"
    elif run.wall_exceeded:
        why = f"ran longer than {SECONDS} s"
    else:
        reason = run.stderr.decode("utf-8", "backslashreplace").strip().splitlines()
        why = reason[0].removeprefix("tambril-explain: /dev/stdin: ") if reason else \
            f"ended with {f'signal {run.signal}' if run.signal is not None else f'status {run.status}'}"
    raise Failure(f"tambril-explain {shown(explain)} drew no picture of {case}.in: {why}")


def too_large_note(large):
    names = ", ".join(large[:NAMES_SHOWN]) + (f" and {len(large) - NAMES_SHOWN} more" if len(large) > NAMES_SHOWN else "")
    return (f"{len(large)} {'case has' if len(large) == 1 else 'cases have'} more than {LARGEST_DRAWN} vertices "
            f"and no picture: {names}")


def picture_files(prog, locate_explain, cases, notes):
    """{NAME.svg: bytes} for cases {NAME (path within a package, no ending):
    input}; the notes say what has no picture. The explainer is looked for
    only where there is something to draw."""
    if shutil.which(LAYOUT_PROGRAM) is None:
        notes.append(f"Graphviz's {LAYOUT_PROGRAM} is not on PATH: the packages have no pictures of the cases")
        return {}
    small = [name for name in cases if vertices(cases[name]) <= LARGEST_DRAWN]
    large = [name for name in cases if vertices(cases[name]) > LARGEST_DRAWN]
    if large:
        notes.append(too_large_note(large))
    if not small:
        return {}
    explain = locate_explain()
    drawn = pool.run_all(prog, [lambda name=name: picture(explain, name, cases[name]) for name in small],
                         engine.PROCESSORS, None, in_order=True)
    return {f"{name}.svg": svg for name, svg in zip(small, drawn)}
