"""A valid input in the one layout the package's validator accepts: N on the
first line, the marks on the second separated by single spaces, M on the
third, then one edge a line, every line ended by a line feed.

A made set's valid input is one that solution answered, whatever its layout:
numbers with an optional sign, separated by any white space, and the edge
count may be missing (no edges). Its numbers stay as they are; only the
layout changes, so solution's answer to it stays the answer."""

import re

NUMBER = re.compile(rb"[+-]?[0-9]+")


class NotATask(Exception):
    """The input is not a task file as solution reads it: the reason."""


def canonical(data):
    words = data.split()   # bytes.split: the C locale's white space, as solution skips it
    for word in words:
        if not NUMBER.fullmatch(word):
            raise NotATask(f"{word[:20].decode('ascii', 'backslashreplace')!r} is not a number")
    numbers = [int(word) for word in words]
    if not numbers:
        raise NotATask("it is empty")
    n = numbers[0]
    if n < 1 or len(numbers) < 1 + n:
        raise NotATask("it holds fewer marks than N says")
    marks = numbers[1:1 + n]
    rest = numbers[1 + n:]
    m = rest[0] if rest else 0
    edges = rest[1:]
    if m < 0 or len(edges) != 2 * m:
        raise NotATask(f"it holds {len(edges)} edge ends where M = {m} says {2 * m}")
    lines = [str(n), " ".join(map(str, marks)), str(m)]
    lines += [f"{edges[i]} {edges[i + 1]}" for i in range(0, len(edges), 2)]
    return ("\n".join(lines) + "\n").encode("ascii")
