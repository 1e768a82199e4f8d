"""File names as a table row, a JSON string and a sort key see them; counts as the reports say them."""

import os
import re


def shown(path):
    """A file name as it can be printed: undecodable bytes and control
    characters as backslash escapes, so a row is always one line."""
    return "".join(c if c.isprintable() or c == " " else c.encode("unicode_escape").decode("ascii")
                   for c in json_name(path))


def json_name(path):
    """A file name for JSON: the real name when it is UTF-8, escaped bytes otherwise."""
    return os.fsencode(path).decode("utf-8", "backslashreplace")


def natural_key(name):
    """Name order in which the numbers within names count by value (2.in
    before 10.in); byte order decides between names that this leaves equal."""
    raw = os.fsencode(name)
    parts = re.split(rb"([0-9]+)", raw)   # text, number, text, ...: kinds line up by position
    return [int(part) if index % 2 else part for index, part in enumerate(parts)], raw


def plural(n, word):
    return f"{n} {word}" + ("" if n == 1 else "s")
