"""A valid input in the one layout the package's validator accepts: N on the
first line, the marks on the second separated by single spaces, M on the
third, then one edge a line, every line ended by a line feed.

A made set's valid input is one that solution answered, whatever its layout:
numbers with an optional sign, separated by any white space, and the edge
count may be missing (no edges). Its numbers stay as they are; only the
layout changes, so solution's answer to it stays the answer."""

from .task_header import NUMBER

SPACE = b" \t\n\r\x0b\x0c"   # what bytes.split and solution skip


class NotATask(Exception):
    """The input is not a task file as solution reads it: the reason."""


def written_as_is(data, words):
    """Whether every word is digits with no sign and no leading zero, so that
    each can be written as it is (the common case, and far faster on the
    largest inputs than reading every number)."""
    if data.translate(None, b"0123456789" + SPACE):
        return False
    spaced = b" " + data.translate(bytes.maketrans(SPACE[1:], b" " * (len(SPACE) - 1)))
    return spaced.count(b" 0") == words.count(b"0")   # a word that starts with 0 is 0 itself


def canonical(data):
    words = data.split()   # bytes.split: the C locale's white space, as solution skips it
    if not written_as_is(data, words):
        for word in words:
            if not NUMBER.fullmatch(word):
                raise NotATask(f"{word[:20].decode('ascii', 'backslashreplace')!r} is not a number")
        words = [b"%d" % int(word) for word in words]
    if not words:
        raise NotATask("it is empty")
    n = int(words[0])
    if n < 1 or len(words) < 1 + n:
        raise NotATask("it holds fewer marks than N says")
    rest = words[1 + n:]
    m = int(rest[0]) if rest else 0
    edges = rest[1:]
    if m < 0 or len(edges) != 2 * m:
        raise NotATask(f"it holds {len(edges)} edge ends where M = {m} says {2 * m}")
    lines = [words[0], b" ".join(words[1:1 + n]), b"%d" % m, *map(b" ".join, zip(edges[0::2], edges[1::2]))]
    return b"\n".join(lines) + b"\n"
