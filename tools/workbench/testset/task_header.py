"""The vertex count, the marks and the edge count of an input that solution
accepted. A file it accepts holds nothing but white space and numbers, each
an optional sign and digits, which may run together (1+0 is two marks), so
the numbers are the matches of one pattern, in order (or, when none run
together, the pieces between white space)."""

import collections
import re

NUMBER = re.compile(rb"[+-]?[0-9]+")
MOST_VERTICES = 2000
FIRST_READ = 1 << 13            # bytes: the header of a file in the usual layout, and more

Header = collections.namedtuple("Header", "vertices marked edges")


def numbers_in(text):
    """The numbers of a text as solution reads them: split at white space when
    every piece is a number, the usual case, which is fast; else by the pattern."""
    pieces = text.split()
    if b"".join(pieces[:MOST_VERTICES + 2]).isdigit():
        return pieces
    return NUMBER.findall(text)


def read_header(read_prefix):
    """N, the number of marks of 1 and M; M is 0 when the file ends after the
    marks, as solution takes it. read_prefix(size) gives the file's first
    size bytes; only as many are read as the header needs."""
    size = FIRST_READ
    while True:
        prefix = read_prefix(size)
        numbers = numbers_in(prefix)
        needed = min(max(int(numbers[0]), 0), MOST_VERTICES) + 2 if numbers else 1
        # The last number of a prefix may go on past it; the ones before it are whole.
        if len(numbers) > needed or len(prefix) < size:
            break
        size *= 4
    if not numbers:
        return Header(0, 0, 0)
    vertices = int(numbers[0])
    marks, edges = numbers[1:needed][:vertices], numbers[1:needed][vertices:]
    return Header(vertices, count_ones(marks), int(edges[0]) if edges else 0)


def count_ones(marks):
    """How many marks are 1; marks written as 0 and 1, the usual case, are
    counted without converting each."""
    ones = marks.count(b"1")
    if ones + marks.count(b"0") == len(marks):
        return ones
    return list(map(int, marks)).count(1)
