"""A made set's subtasks as a scored task groups its tests: each subtask's
points and its tests, in the plan's order, from the set's subtasks.json.
Before anything is made, the file is held to the set (the points sum to
100, every test it lists is a valid test of the set, every valid test is
listed, every subtask has a test) and each test's membership to the
validator's own figures of it, so a subtask's points never rest on a test
that breaks its constraints. A set made without subtasks is one subtask of
every test, worth all the points: the task is then passed whole or not at
all, as a pass-fail package's is."""

import collections
import os

from ..errors import Usage
from ..names import shown
from ..testset import validator
from ..testset.subtask_coverage import read_subtasks
from ..testset.folder import SUBTASKS

# constraints: (key, value or None) pairs as the plan gives them; tests: the
# set's tests (made_set.Test), in the plan's order.
Group = collections.namedtuple("Group", "name points constraints tests")

WHOLE = "all"
TOTAL = 100


def groups(set_path, secret, validator_path):
    """The subtasks of the set at set_path, whose valid tests are secret
    (their inputs in the validator's layout); Usage, naming the file, when
    the subtasks' file does not fit the set."""
    path = os.path.join(set_path, SUBTASKS)
    if not os.path.exists(path):
        return [Group(WHOLE, TOTAL, (), tuple(secret))]
    subtasks, entries = read_subtasks(path)
    total = sum(subtask.points for subtask in subtasks)
    if total != TOTAL:
        raise Usage(f"{shown(path)}: the subtasks' points sum to {total}, not {TOTAL}")
    by_input = {f"{test.name}.in": test for test in secret}
    listed = {}
    for entry in entries:
        if entry["input"] not in by_input:
            raise Usage(f"{shown(path)} lists {shown(entry['input'])}, which is no valid test of the set")
        if entry["input"] in listed:
            raise Usage(f"{shown(path)} lists {shown(entry['input'])} twice")
        listed[entry["input"]] = set(entry["subtasks"])
    for test in secret:
        names = listed.get(f"{test.name}.in")
        if names is None:
            raise Usage(f"{shown(path)} does not list {shown(test.name)}.in: every valid test is in a subtask")
        figures = validator.figures(validator_path, test.data, f"{shown(test.path)} (in its canonical layout)")
        for subtask in subtasks:
            broken = subtask.unmet(figures)
            if subtask.name in names and broken:
                raise Usage(f"{shown(path)} puts {shown(test.name)}.in in subtask {subtask.name}, "
                            f"but it does not meet it: {'; '.join(broken)}")
            if subtask.name not in names and not broken:
                raise Usage(f"{shown(path)} leaves {shown(test.name)}.in out of subtask {subtask.name}, "
                            "whose constraints it meets")
        if not names:
            raise Usage(f"{shown(path)}: {shown(test.name)}.in is in no subtask, so no points rest on it")
    result = [Group(subtask.name, subtask.points, subtask.constraints,
                    tuple(test for test in secret if subtask.name in listed[f"{test.name}.in"]))
              for subtask in subtasks]
    for group in result:
        if not group.tests:
            raise Usage(f"{shown(path)}: subtask {group.name} has no test")
    return result
