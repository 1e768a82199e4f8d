"""The problem statement in LaTeX, as both versions' checkers build it: the
body only, titled with \\problemname; the judges add the sample themselves.
The limits in it are the validator's (validator.cpp).

DOMjudge reads no LaTeX, only a finished problem.pdf, .html or .txt, so the
zip for it carries the same text as HTML, translated from the LaTeX below:
it uses only what the translation knows (the title, sections, paragraphs,
and in $...$ letters, digits, \\le, \\ne and \\,). The page can hold a
picture, so it ends with the sample's graph drawn where there is one; the
LaTeX takes no SVG, and stays as it is."""

import html
import re

MATH = {r"\le": "\u2264", r"\ne": "\u2260", r"\,": "\u2009"}


def statement(metadata):
    return STATEMENT.replace("@NAME@", metadata.name).encode("utf-8")


def math_html(formula):
    text = html.escape(formula)
    for command, character in MATH.items():
        text = text.replace(command + " ", character + " ").replace(command, character)
    return re.sub(r"(?<![&#\w])([A-Za-z])(?![\w;])", r"<var>\1</var>", text)


def text_html(text):
    parts = re.split(r"\$([^$]*)\$", text)
    return "".join(math_html(part) if index % 2 else html.escape(part) for index, part in enumerate(parts))


SAMPLE_CAPTION = ("The sample input's graph: each circle is a vertex with its number, filled when the vertex is "
                  "marked, and each line an edge.")


def statement_html(metadata, sample_picture=None):
    """The statement as one HTML page; sample_picture, the sample's SVG
    bytes, is shown at its end."""
    title = html.escape(metadata.name)
    body = []
    for block in STATEMENT.replace("@NAME@", metadata.name).strip().split("\n\n"):
        block = " ".join(block.split())
        heading = re.fullmatch(r"\\section\*\{(.*)\}", block)
        if block.startswith("\\problemname{"):
            body.append(f"<h1>{title}</h1>")
        elif heading:
            body.append(f"<h2>{html.escape(heading.group(1))}</h2>")
        else:
            body.append(f"<p>{text_html(block)}</p>")
    if sample_picture is not None:
        body += ["<h2>Sample</h2>", "<figure>", sample_picture.decode("utf-8").rstrip("\n"),
                 f"<figcaption>{html.escape(SAMPLE_CAPTION, quote=False)}</figcaption>", "</figure>"]
    page = ["<!DOCTYPE html>", '<html lang="en">', '<head><meta charset="utf-8">', f"<title>{title}</title></head>",
            "<body>", *body, "</body>", "</html>"]
    return ("\n".join(page) + "\n").encode("utf-8")


STATEMENT = r"""\problemname{@NAME@}

An undirected graph has $N$ vertices, numbered from $1$ to $N$, and $M$ edges.
Every vertex carries a mark: $1$ (marked) or $0$ (unmarked).

The marks change in steps, at all vertices at once. After a step, a vertex is
marked exactly when at least one of its neighbours was marked before the step;
otherwise it is unmarked. So a vertex loses its own mark unless a neighbour
passes a mark back to it, and a vertex without neighbours is unmarked from the
first step on.

Find the largest number of marked vertices that occurs: before the first step
or after any number of steps.

\section*{Input}

The first line holds $N$ ($1 \le N \le 2000$).

The second line holds the $N$ marks, each $0$ or $1$, separated by single
spaces: the mark of vertex $1$ first, then that of vertex $2$, and so on.

The third line holds $M$ ($0 \le M \le 200\,000$).

Each of the next $M$ lines holds one edge as two vertex numbers $x$ and $y$
($1 \le x \le N$, $1 \le y \le N$, $x \ne y$), separated by a space: the edge
joins $x$ and $y$. No two edges join the same two vertices.

\section*{Output}

Output one line with the largest number of marked vertices.
"""
