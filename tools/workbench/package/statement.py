"""The problem statement in LaTeX, as both versions' checkers build it: the
body only, titled with \\problemname; the judges add the sample themselves.
The limits in it are the validator's (validator.cpp)."""


def statement(metadata):
    return STATEMENT.replace("@NAME@", metadata.name).encode("utf-8")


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
