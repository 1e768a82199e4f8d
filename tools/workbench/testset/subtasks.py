"""Subtasks: a name, its points and the constraints that narrow the task's
limits, as a plan states them (`subtask small 10 max_n=300`). Each
constraint is one of the input validator's flags, so a packager writes a
test group's `input_validator_flags` from them; and a test belongs to every
subtask whose constraints its figures meet, worked out from one
`input_validator --figures` run per valid input, never stated by hand.
The made set records them in its file SUBTASKS (folder.py), for check-tests and
tambril-package to read without the plan."""

import collections
import json
import re

from . import validator
from .canonical import canonical
from ..errors import Usage
from ..names import shown

NAME = re.compile(r"[a-z][a-z0-9_-]{0,39}")
DIGITS = re.compile(r"0|[1-9][0-9]*")
# A constraint with a value: its flag, the smallest value and the task's
# limit, and the figure it bounds.
BOUNDS = {"max_n": ("--max-n", 1, 2000, "n"), "max_m": ("--max-m", 0, 200000, "m"),
          "max_marked": ("--max-marked", 0, 2000, "marked")}
# A constraint without one: its flag, whether the figures meet it, and what
# a test that does not meet it has.
PROPERTIES = {"forest": ("--forest", lambda f: f["forest"], lambda f: "a cycle"),
              "bipartite": ("--bipartite", lambda f: f["bipartite"], lambda f: "an odd cycle"),
              "connected": ("--connected", lambda f: f["connected"], lambda f: "more than one component"),
              "no_isolated": ("--no-isolated", lambda f: f["isolated"] == 0,
                              lambda f: f"{f['isolated']} vertices without a neighbour")}
WHAT = {"max_n": "N", "max_m": "M", "max_marked": "the marked count"}


# constraints: (key, value or None), in the plan line's order. A named tuple:
# make-set reads it, and dataclasses is slow to import.
class Subtask(collections.namedtuple("Subtask", "name points constraints line")):
    __slots__ = ()

    def words(self):
        return [key if value is None else f"{key}={value}" for key, value in self.constraints]

    def flags(self):
        """The input validator's arguments that hold a test to this subtask."""
        flags = []
        for key, value in self.constraints:
            flags += [BOUNDS[key][0], str(value)] if value is not None else [PROPERTIES[key][0]]
        return flags

    def unmet(self, figures):
        """How a test with these figures breaks the constraints, each said."""
        broken = []
        for key, value in self.constraints:
            if value is not None and figures[BOUNDS[key][3]] > value:
                broken.append(f"{WHAT[key]} is {figures[BOUNDS[key][3]]}, above {key}={value}")
            elif value is None and not PROPERTIES[key][1](figures):
                broken.append(f"{key}: it has {PROPERTIES[key][2](figures)}")
        return broken

    def met_by(self, figures):
        return not self.unmet(figures)


def parse(words, line):
    """The subtask of a plan line `subtask NAME POINTS CONSTRAINT...` (its
    words after `subtask`), or the reason it is none."""
    if not words:
        return "the subtask line names no subtask (subtask NAME POINTS CONSTRAINT...)"
    if len(words) < 2:
        return f"subtask {words[0]} has no points (subtask NAME POINTS CONSTRAINT...)"
    if not DIGITS.fullmatch(words[1]):
        if all("=" in word for word in words[1:]):   # a test's line: a kind and NAME=VALUE arguments
            return ("a test cannot be named subtask: the word begins a subtask line "
                    "(subtask NAME POINTS CONSTRAINT...)")
        return f"subtask {words[0]}: {words[1]!r} is not a whole number of points"
    name, points = words[0], int(words[1])
    if not NAME.fullmatch(name):
        return f"subtask name {name!r} is not a lower-case letter, then up to 39 letters, digits, '_' or '-'"
    if not 1 <= points <= 100:
        return f"subtask {name}: {points} points is not 1 to 100"
    constraints = {}
    for word in words[2:]:
        key, equals, value = word.partition("=")
        if key in constraints:
            return f"subtask {name}: {key} is given twice"
        if key in PROPERTIES and not equals:
            constraints[key] = None
        elif key in BOUNDS and equals:
            _, least, limit, _ = BOUNDS[key]
            if not DIGITS.fullmatch(value):
                return f"subtask {name}: {word!r}: {value!r} is not a whole number"
            if int(value) > limit:
                return f"subtask {name}: {word} is looser than the full limits ({WHAT[key]} at most {limit})"
            if int(value) < least:
                return f"subtask {name}: {word} leaves no valid input ({WHAT[key]} is at least {least})"
            constraints[key] = int(value)
        elif key in PROPERTIES or key in BOUNDS:
            return f"subtask {name}: {word!r}: {key} takes " + ("no value" if key in PROPERTIES else "a value")
        else:
            return (f"subtask {name}: unknown constraint {word!r} (max_n=N, max_m=M, max_marked=K, forest, "
                    "bipartite, connected, no_isolated)")
    return Subtask(name, points, tuple(constraints.items()), line)


def plan_words(line):
    """A plan line's words, its comment and white space removed."""
    return line.split("#", 1)[0].split()


def read_from_plan(path):
    """The subtasks that the plan at path names, by name, in its order. Usage
    for a plan that cannot be read, or for the first subtask line that
    cannot be one or names a subtask again; its tests and points are
    make-set's to check, as nothing here makes them."""
    try:
        with open(path, "rb") as file:
            text = file.read().decode("utf-8")
    except OSError as error:
        raise Usage(f"cannot read plan {shown(path)}: {error.strerror}")
    except UnicodeDecodeError:
        raise Usage(f"{shown(path)} is not UTF-8 text")
    found = {}
    for number, line in enumerate(text.splitlines(), start=1):
        words = plan_words(line)
        if not words or words[0] != "subtask":
            continue
        subtask = parse(words[1:], number)
        if isinstance(subtask, str):
            raise Usage(f"{shown(path)}:{number}: {subtask}")
        if subtask.name in found:
            raise Usage(f"{shown(path)}:{number}: subtask {subtask.name} is already named on line "
                        f"{found[subtask.name].line}")
        found[subtask.name] = subtask
    return found


def input_figures(validator_path, data, what):
    """An input's figures, from one validator run on its canonical layout
    (solution reads any white space; the validator one layout only)."""
    return validator.figures(validator_path, data, what, canonical)


def record(subtasks, members):
    """The bytes of the set's SUBTASKS file: the subtasks in the plan's order
    with their points, constraints and flags; then each valid input, in the
    plan's order, with its figures and the subtasks it belongs to.
    members: (path within the set, figures) pairs."""
    listed = [{"name": s.name, "points": s.points, "constraints": s.words(), "flags": s.flags()} for s in subtasks]
    tests = [{"input": path, "figures": figures, "subtasks": [s.name for s in subtasks if s.met_by(figures)]}
             for path, figures in members]
    # One entry a line: the file reads and compares line by line.
    return ('{"subtasks": [\n' + ",\n".join(" " + json.dumps(entry) for entry in listed) + '\n],\n"tests": [\n' +
            ",\n".join(" " + json.dumps(entry) for entry in tests) + "\n]}\n").encode("ascii")
