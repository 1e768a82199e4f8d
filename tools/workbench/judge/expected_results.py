"""The verdicts a candidate's source says it may get, in the comment that
DOMjudge reads: "@EXPECTED_RESULTS@: WRONG-ANSWER, TIMELIMIT". Such a
statement overrides the folder's expectation: every verdict it lists is fine
on each input, at least one input must give a listed verdict other than OK,
and no verdict outside the list may appear.

read() finds the statement in a source or script (never in a machine
program); a word it does not know, an empty list or two statements in one
file are refused (Usage), naming the file and the word. failure() is the
sentence that says how a candidate's runs break the statement."""

import re
from dataclasses import dataclass

from ..errors import Usage
from ..names import shown
from ..verdict import Verdict

NAME = "@EXPECTED_RESULTS@"
TAG = NAME + ":"
TAG_PATTERN = re.compile(re.escape(TAG), re.IGNORECASE)
READ_LIMIT = 1 << 20          # bytes of a source searched for the statement
# DOMjudge's names, and the folder-style spellings it takes for the same.
NAMES = {
    "CORRECT": Verdict.OK, "ACCEPTED": Verdict.OK,
    "WRONG-ANSWER": Verdict.WRONG_ANSWER, "WRONG_ANSWER": Verdict.WRONG_ANSWER,
    "TIMELIMIT": Verdict.TIME_LIMIT, "TIME_LIMIT_EXCEEDED": Verdict.TIME_LIMIT,
    "RUN-ERROR": Verdict.RUN_TIME_ERROR, "RUN_TIME_ERROR": Verdict.RUN_TIME_ERROR,
    "NO-OUTPUT": Verdict.NO_ANSWER,
    "MEMORY-LIMIT": Verdict.MEMORY_LIMIT, "MEMORY_LIMIT_EXCEEDED": Verdict.MEMORY_LIMIT,
}
# A comment's closing mark after the list is not a verdict.
CLOSERS = re.compile(r"\s*(\*/|-->|\"\"\"|''')\s*$")


@dataclass(frozen=True)
class Stated:
    """A source's statement: the names as written (upper case) and the
    check-tests verdicts they stand for."""
    names: tuple
    verdicts: frozenset

    @property
    def text(self):
        return f"{TAG} {', '.join(self.names)}"

    @property
    def required(self):
        """The verdicts of which some input must give one: the listed ones but OK."""
        return self.verdicts - {Verdict.OK}


def source_lines(path):
    """The lines of a candidate's source at path (its first READ_LIMIT bytes),
    where a statement may stand; None for a machine program or a file that
    cannot be read (preparing it says why)."""
    try:
        with open(path, "rb") as file:
            data = file.read(READ_LIMIT)
    except OSError:
        return None
    if data.startswith(b"\x7fELF"):
        return None
    return data.decode("utf-8", "replace").splitlines()


def read(path):
    """The statement in the file at path, or None when it has none."""
    lines = source_lines(path)
    if lines is None:
        return None
    found = [line for line in lines if TAG_PATTERN.search(line)]
    if not found:
        return None
    name = shown(path)
    if len(found) > 1:
        raise Usage(f"{name} states {NAME} {len(found)} times; state it once")
    line = found[0]
    listed = CLOSERS.sub("", line[TAG_PATTERN.search(line).end():])
    words = [word.strip().upper() for word in listed.split(",")]
    if words == [""]:
        raise Usage(f"{name}: {NAME} lists no verdict")
    names = []
    for word in words:
        if word not in NAMES:
            raise Usage(f"{name}: {NAME} names an unknown verdict {shown(word) or '(empty)'} "
                        f"(known: {', '.join(NAMES)})")
        if word not in names:
            names.append(word)
    return Stated(tuple(names), frozenset(NAMES[word] for word in names))


def verdict_text(cell):
    return cell.verdict + (f" ({cell.detail})" if cell.detail else "")


def failure(label, stated, judged):
    """How the judged runs ((row, cell) pairs) break the statement, or None."""
    unlisted = [(row, cell) for row, cell in judged if cell.verdict not in stated.verdicts]
    if unlisted:
        row, cell = unlisted[0]
        more = "" if len(unlisted) == 1 else f" (and {len(unlisted) - 1} more)"
        return f"{label} gets {verdict_text(cell)} on {row.shown}{more}, which its {NAME} does not list"
    if stated.required and not any(cell.verdict in stated.required for _, cell in judged):
        wanted = " or ".join(sorted(stated.required))
        return f"{label} never gets {wanted}, as its {NAME} asks: the set does not catch it"
    return None
