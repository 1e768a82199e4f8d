"""A LaTeX document made into a PDF by pdflatex (TeX Live's, Debian package
texlive-latex-base), in a scratch folder of its own, through the engine.
It runs without shell escape and stops at the first error, which is said
from its log. Dates are fixed for it (SOURCE_DATE_EPOCH), so nothing of the
run's time reaches the PDF."""

import os
import re
import shutil
import tempfile

from ..errors import Failure, Usage
from ..limits import Limits
from ..run import engine

PROGRAM = "pdflatex"
TIME_LIMIT = 120   # seconds; a page or two takes about one
SOURCE = "statement.tex"
# A character pdflatex cannot set (the document's only free text is the
# name): "! LaTeX Error: Unicode character X (U+...) not set up ...".
UNSET = re.compile(r"Unicode character (.+?) \((U\+[0-9A-F]+)\)")


def require():
    """pdflatex's path; Usage when it is missing."""
    path = shutil.which(PROGRAM)
    if path is None:
        raise Usage(f"{PROGRAM} is not installed, and a CMS task needs its statement as a PDF "
                    "(Debian: apt install texlive-latex-base)")
    return path


def first_error(log):
    """The first error line of pdflatex's log, with the line after it."""
    lines = log.decode("utf-8", "replace").splitlines()
    for index, line in enumerate(lines):
        if line.startswith("! "):
            return " ".join(part.strip() for part in lines[index:index + 2])[:300]
    return None


def build(program, source, what):
    """The PDF's bytes of LaTeX source (bytes); what is the option and value
    whose text the document holds, said when pdflatex cannot set one of its
    characters (Usage: the value is refused)."""
    folder = tempfile.mkdtemp(prefix="tambril-package.pdf.")
    try:
        with open(os.path.join(folder, SOURCE), "wb") as file:
            file.write(source)
        env = {**os.environ, "SOURCE_DATE_EPOCH": "0", "FORCE_SOURCE_DATE": "1"}
        done = engine.run([program, "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape", SOURCE],
                          folder, Limits.of_wall(TIME_LIMIT), engine.Trusted(), keep=1 << 20, errors=1 << 16,
                          measured=False, env=env)
        if done.start_error:
            raise Failure(f"{PROGRAM} cannot be started: {done.start_error}")
        if done.wall_exceeded:
            raise Failure(f"{PROGRAM} ran longer than {TIME_LIMIT} s on the statement")
        try:
            with open(os.path.join(folder, "statement.log"), "rb") as file:
                log = file.read()
        except OSError:
            log = done.stdout
        error = first_error(log)
        if done.returncode != 0 or error:
            unset = UNSET.search(error or "")
            if unset:
                raise Usage(f"{what}: pdflatex cannot set {unset.group(1)} ({unset.group(2)}) in the statement's PDF")
            raise Failure(f"{PROGRAM} cannot make the statement's PDF (exit status {done.returncode}): "
                          f"{error or 'no error in its log'}")
        try:
            with open(os.path.join(folder, "statement.pdf"), "rb") as file:
                return file.read()
        except OSError as error:
            raise Failure(f"{PROGRAM} left no PDF: {error.strerror}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
