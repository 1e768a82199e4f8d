"""The vertex count, the marks and the edge count of an input that solution
accepted. A file it accepts holds nothing but white space and numbers, each
an optional sign and digits, which may run together (1+0 is two marks), so
the numbers are the matches of one pattern, in order."""

import collections
import itertools
import re

NUMBER = re.compile(rb"[+-]?[0-9]+")
MOST_VERTICES = 2000

Header = collections.namedtuple("Header", "vertices marked edges")


def read_header(data):
    """N, the number of marks of 1 and M; M is 0 when the file ends after the
    marks, as solution takes it. Reads no further than M."""
    numbers = NUMBER.finditer(data)
    first = next(numbers, None)
    if first is None:
        return Header(0, 0, 0)
    vertices = int(first.group())
    rest = list(map(int, (match.group() for match in
                          itertools.islice(numbers, max(0, min(vertices, MOST_VERTICES)) + 1))))
    marks, edges = rest[:vertices], rest[vertices:vertices + 1]
    return Header(vertices, marks.count(1), edges[0] if edges else 0)
