"""The statement of a CMS task as one LaTeX document for pdflatex. CMS shows
contestants the PDF alone: no sample, limits or subtasks of its own beside
it, so the document carries them: the package's statement (statement.py),
titled with the name and the limits, then the sample's input and answer (and its graph drawn),
then each subtask's number as CMS shows it (the sample is 0), points and
constraints in words. Only what texlive-latex-base holds: the article class,
geometry, color, and Computer Modern, whose Type 1 fonts it ships, so no font is
made at run time. The PDF omits its dates, trailer id and pdfTeX's file
names, so the same text gives the same bytes."""

from . import statement

PREAMBLE = r"""\documentclass[a4paper,11pt]{article}
\usepackage[margin=25mm]{geometry}
\usepackage{color}
\pdfinfoomitdate=1
\pdftrailerid{}
\pdfsuppressptexinfo=-1
\pagestyle{empty}
\setlength{\parindent}{0pt}
\setlength{\parskip}{0.6\baselineskip}
\newcommand{\problemname}[1]{{\centering{\LARGE\bfseries #1\par}\medskip
  Time limit: @TIME@ s per test\qquad Memory limit: @MEMORY@ MiB\par}}
\begin{document}
"""

SCORING = (r"A submission scores each subtask's points when it answers every test of the subtask "
           r"correctly within the limits. A test can belong to several subtasks. Subtask $0$ is the sample, "
           r"worth no points.")


def number(value):
    """A number as the statement writes it in math mode: thousands apart from $10\\,000$ on."""
    digits = str(value)
    if value < 10000:
        return digits
    groups = []
    while digits:
        groups.insert(0, digits[-3:])
        digits = digits[:-3]
    return r"\,".join(groups)


def marked_words(limit):
    if limit == 0:
        return "no vertex is marked at the start"
    return f"at most ${number(limit)}$ " + ("vertex is" if limit == 1 else "vertices are") + " marked at the start"


WORDS = {
    "max_n": lambda value: f"$N \\le {number(value)}$",
    "max_m": lambda value: f"$M \\le {number(value)}$",
    "max_marked": marked_words,
    "forest": lambda _: "the graph has no cycle",
    "bipartite": lambda _: "the graph has no cycle of odd length",
    "connected": lambda _: "every vertex can be reached from vertex $1$",
    "no_isolated": lambda _: "every vertex has a neighbour",
}


def constraint_words(constraints):
    words = [WORDS[key](value) for key, value in constraints]
    return "; ".join(words) if words else "no further constraints"


def verbatim(data):
    return "\\begin{verbatim}\n" + data.decode("ascii") + ("" if data.endswith(b"\n") else "\n") + "\\end{verbatim}\n"


def document(metadata, sample_case, groups, figure=None):
    """The LaTeX source of the statement's PDF, as bytes; figure, the
    sample's drawing in LaTeX (sample_figure), follows its answer."""
    body = statement.statement(metadata).decode("utf-8")
    parts = [PREAMBLE.replace("@TIME@", str(metadata.time_limit)).replace("@MEMORY@", str(metadata.memory_limit)),
             body, "\n\\section*{Sample}\n\nInput:\n", verbatim(sample_case[0]),
             "Output:\n", verbatim(sample_case[1] + b"\n"), figure or ""]
    rows = ["$0$ & $0$ & the sample \\\\"]
    rows += [f"${index}$ & ${group.points}$ & {constraint_words(group.constraints)} \\\\"
             for index, group in enumerate(groups, start=1)]
    parts += ["\n\\section*{Subtasks}\n\n", SCORING, "\n\n\\begin{tabular}{rrp{110mm}}\n",
              "Subtask & Points & Constraints \\\\\n\\hline\n", "\n".join(rows), "\n\\end{tabular}\n"]
    parts.append("\n\\end{document}\n")
    return "".join(parts).encode("utf-8")
