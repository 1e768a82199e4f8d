"""The vertex count, the marks and the edge count of an input that solution
accepted, read as its "%d" reads take them: C white space, an optional sign,
decimal digits. A valid file may run numbers together (1+0 is two marks)."""

import collections
import re

SCANF_NUMBER = re.compile(rb"[ \t\n\v\f\r]*([+-]?[0-9]+)")
MOST_VERTICES = 2000

Header = collections.namedtuple("Header", "vertices marked edges")


def read_header(data):
    """N, the number of marks of 1 and M; M is 0 when the file ends after the
    marks, as solution takes it."""
    numbers, position = [], 0
    while not numbers or len(numbers) <= min(numbers[0], MOST_VERTICES) + 1:
        match = SCANF_NUMBER.match(data, position)
        if not match:
            break
        numbers.append(int(match.group(1)))
        position = match.end()
    if not numbers:
        return Header(0, 0, 0)
    vertices = numbers[0]
    marks = numbers[1:vertices + 1]
    edges = numbers[vertices + 1] if len(numbers) > vertices + 1 else 0
    return Header(vertices, marks.count(1), edges)
