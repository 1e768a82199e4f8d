"""Reading a set that make-set made: its valid inputs with their answers and
its invalid inputs, in the order of the plan it was made from (the mark file
lists them so). Anything a made set does not hold is refused, naming the
file, before anything is made."""

import collections
import os
import re

from ..errors import Usage
from ..testset.folder import INVALID, MARK, MARK_TEXT, ORDER_HEADING
from ..testset.folder import SUBTASKS
from ..names import natural_key, shown

Test = collections.namedtuple("Test", "name path data answer")  # answer None: an invalid input

ANSWER = re.compile(rb"(0|[1-9][0-9]*)\r?\n?")
NAME = re.compile(r"[A-Za-z0-9_-]{1,100}")


def read_bytes(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError as error:
        raise Usage(f"cannot read {shown(path)}: {error.strerror}")


def entries(folder):
    try:
        return sorted(os.listdir(folder))
    except OSError as error:
        raise Usage(f"cannot read folder {shown(folder)}: {error.strerror}")


def listed_order(set_path):
    """The inputs' paths within the set in the plan's order, or None when the
    mark file does not list them (a set made before make-set listed them)."""
    mark = read_bytes(os.path.join(set_path, MARK))
    if not mark.startswith(MARK_TEXT):
        raise Usage(f"{shown(os.path.join(set_path, MARK))} is not make-set's mark file")
    rest = mark[len(MARK_TEXT):]
    if not rest:
        return None
    if not rest.startswith(ORDER_HEADING):
        raise Usage(f"{shown(os.path.join(set_path, MARK))} is not make-set's mark file")
    return rest[len(ORDER_HEADING):].decode("utf-8", "replace").splitlines()


def found_inputs(set_path):
    """The inputs' paths within the set as the folder holds them; every other
    file refused."""
    valid, invalid = [], []
    for entry in entries(set_path):
        path = os.path.join(set_path, entry)
        stem, dot, extension = entry.rpartition(".")
        if entry in (MARK, SUBTASKS):   # the subtasks' file: what a set made with subtasks records of them
            continue
        if entry == INVALID and os.path.isdir(path) and not os.path.islink(path):
            for inner in entries(path):
                inner_stem, _, inner_extension = inner.rpartition(".")
                inner_path = os.path.join(path, inner)
                if inner_extension != "in" or not NAME.fullmatch(inner_stem) or not os.path.isfile(inner_path):
                    raise Usage(f"{shown(inner_path)}: make-set puts only invalid inputs NAME.in into {INVALID}/")
                invalid.append(f"{INVALID}/{inner}")
            continue
        if not dot or extension not in ("in", "ans") or not NAME.fullmatch(stem) or not os.path.isfile(path):
            raise Usage(f"{shown(path)}: a made set holds only NAME.in, NAME.ans, {INVALID}/ and {MARK}")
        if extension == "in":
            if not os.path.isfile(os.path.join(set_path, stem + ".ans")):
                raise Usage(f"{shown(path)} has no answer {stem}.ans beside it")
            valid.append(entry)
        elif not os.path.isfile(os.path.join(set_path, stem + ".in")):
            raise Usage(f"{shown(path)} has no input {stem}.in beside it")
    return valid, invalid


def read_made_set(set_path, notes):
    """The set's tests in the plan's order; notes gets what the user should
    know (an order that the set does not record)."""
    if not os.path.isdir(set_path):
        raise Usage(f"{shown(set_path)} is not a folder")
    if not os.path.isfile(os.path.join(set_path, MARK)):
        raise Usage(f"{shown(set_path)} is not a set that make-set made (it has no {MARK})")
    valid, invalid = found_inputs(set_path)
    order = listed_order(set_path)
    if order is None:
        order = sorted(valid, key=natural_key) + sorted(invalid, key=natural_key)
        notes.append(f"{shown(set_path)} does not list its plan's order (an older make-set made it): "
                     "its tests are numbered in name order")
    elif sorted(order) != sorted(valid + invalid):
        missing = sorted(set(order) - set(valid + invalid))
        extra = sorted(set(valid + invalid) - set(order))
        what = f"{shown(missing[0])} is missing" if missing else f"{shown(extra[0])} is not in its list"
        raise Usage(f"{shown(set_path)} is not as make-set made it: {what}")
    if not valid:
        raise Usage(f"{shown(set_path)} holds no valid input: a package needs at least one test with an answer")
    tests = []
    for relative in order:
        path = os.path.join(set_path, relative)
        name = os.path.basename(relative)[:-len(".in")]
        answer = None
        if not relative.startswith(INVALID + "/"):
            answer_path = os.path.join(set_path, name + ".ans")
            match = ANSWER.fullmatch(read_bytes(answer_path))
            if not match:
                raise Usage(f"{shown(answer_path)} does not hold solution's answer (one number)")
            answer = match.group(1)
        tests.append(Test(name, path, read_bytes(path), answer))
    return tests
