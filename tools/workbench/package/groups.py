"""data/ of a scoring package, made from a set that holds its subtasks: each
subtask a test group under data/secret with its points and its validator
flags, the sample a group worth nothing.

A test that meets several subtasks belongs to each of their groups. It is
stored once, in the first of them in the subtasks' order; every later group
holds relative symbolic links to it in the folder packages (verifyproblem
warns about identical inputs when they are copies), and real copies in the
zip (DOMjudge reads each group's folder alone and inherits nothing).

Group files, as each judge reads them:
- legacy: testdata.yaml in data/, data/sample, data/secret and each group,
  every key written in each (DOMjudge inherits none). A group gives its
  points when every case passes (min of per-case accept_score); secret adds
  the groups up, and takes a partial score as accepted; the root leaves the
  sample out, so a partial solution failing it is not rejected.
- 2025-09: test_group.yaml in each group, its max_score and its validator
  arguments; the default pass-fail aggregation gives the points or none.
  data/invalid_input/NAME holds, per subtask with flags, inputs valid for
  the full limits that break them, with the subtask's arguments."""

import json
import os

from ..errors import Failure
from ..names import shown
from ..testset import validator
from .data import SAMPLE_NAME, numbered

LEGACY_FILE, CURRENT_FILE = "testdata.yaml", "test_group.yaml"
FULL_SCORE = 100   # 2025-09's default max_score of data/secret


def yaml_lines(pairs):
    return "".join(f"{key}: {value}\n" for key, value in pairs).encode("ascii")


def quoted(text):
    return json.dumps(text)


def legacy_group_yaml(subtask):
    pairs = [("on_reject", "break"), ("accept_score", subtask.points), ("range", quoted(f"0 {subtask.points}")),
             ("grader_flags", "min")]
    if subtask.flags():
        pairs.append(("input_validator_flags", quoted(" ".join(subtask.flags()))))
    return yaml_lines(pairs)


def legacy_frame(total):
    """The root's, the sample's and secret's testdata.yaml."""
    return {
        f"data/{LEGACY_FILE}": yaml_lines([("on_reject", "continue"), ("range", quoted(f"0 {total}")),
                                           ("grader_flags", "ignore_sample")]),
        f"data/sample/{LEGACY_FILE}": yaml_lines([("on_reject", "continue"), ("accept_score", 0),
                                                  ("range", quoted("0 0")), ("grader_flags", "first_error")]),
        f"data/secret/{LEGACY_FILE}": yaml_lines([("on_reject", "continue"), ("range", quoted(f"0 {total}")),
                                                  ("grader_flags", quoted("first_error accept_if_any_accepted"))]),
    }


def argument_list(flags):
    return "[" + ", ".join(quoted(flag) for flag in flags) + "]"


def current_group_yaml(subtask):
    pairs = [("max_score", subtask.points)]
    if subtask.flags():
        pairs.append(("input_validator_args", argument_list(subtask.flags())))
    return yaml_lines(pairs)


def memberships(subtasks, records, secret, set_path, notes):
    """[(subtask, [(case name, test)])] in the subtasks' order, the cases
    numbered in the plan's order as a pass-fail package numbers them. A
    test in no subtask scores nothing: it is left out, with a note."""
    by_input = {record["input"]: record["subtasks"] for record in records}
    named = numbered(secret)
    groups = {subtask.name: [] for subtask in subtasks}
    for name, test in named:
        within = by_input.get(os.path.relpath(test.path, set_path))
        if within is None:
            raise Failure(f"{shown(test.path)} is not in the set's subtasks file: make the set again")
        if not within:
            notes.append(f"{shown(test.path)} meets no subtask: the scoring packages leave it out")
        for subtask_name in within:
            groups[subtask_name].append((name, test))
    empty = [subtask.name for subtask in subtasks if not groups[subtask.name]]
    if empty:
        raise Failure(f"subtask {empty[0]} has no test in the set: a judge refuses an empty test group")
    return [(subtask, groups[subtask.name]) for subtask in subtasks]


def case_files(name, test, drawn):
    """{ending: bytes} of one case: input, answer and its picture where drawn."""
    files = {".in": test.data, ".ans": test.answer + b"\n"}
    picture = drawn.get(f"data/secret/{name}.svg")
    if picture is not None:
        files[".svg"] = picture
    return files


def secret_files(groups, drawn, file_name, group_yaml):
    """({path: bytes}, {path: relative link target}) of data/secret: each
    case stored in its first group, linked from the others."""
    files, links, home = {}, {}, {}
    for subtask, cases in groups:
        folder = f"data/secret/{subtask.name}"
        files[f"{folder}/{file_name}"] = group_yaml(subtask)
        for name, test in cases:
            for ending, content in case_files(name, test, drawn).items():
                path = f"{folder}/{name}{ending}"
                if name in home:
                    links[path] = f"../{home[name]}/{name}{ending}"
                else:
                    files[path] = content
            home.setdefault(name, subtask.name)
    return files, links


def sample_files(sample, drawn):
    files = {f"data/sample/01-{SAMPLE_NAME}.in": sample[0], f"data/sample/01-{SAMPLE_NAME}.ans": sample[1] + b"\n"}
    picture = drawn.get(f"data/sample/01-{SAMPLE_NAME}.svg")
    if picture is not None:
        files[f"data/sample/01-{SAMPLE_NAME}.svg"] = picture
    return files


def legacy_data(sample, groups, drawn):
    """({path: bytes}, {path: link target}) of the legacy package's data/."""
    total = sum(subtask.points for subtask, _ in groups)
    files, links = secret_files(groups, drawn, LEGACY_FILE, legacy_group_yaml)
    return {**sample_files(sample, drawn), **legacy_frame(total), **files}, links


def current_data(sample, groups, drawn, invalid, broken):
    """({path: bytes}, {path: link target}) of the 2025-09 package's data/:
    invalid the set's invalid inputs, broken the per-subtask ones."""
    total = sum(subtask.points for subtask, _ in groups)
    files, links = secret_files(groups, drawn, CURRENT_FILE, current_group_yaml)
    if total != FULL_SCORE:
        files[f"data/secret/{CURRENT_FILE}"] = yaml_lines([("max_score", total)])
    for name, test in numbered(invalid):
        files[f"data/invalid_input/{name}.in"] = test.data
    for subtask, cases in broken:
        folder = f"data/invalid_input/{subtask.name}"
        files[f"{folder}/{CURRENT_FILE}"] = yaml_lines([("input_validator_args", argument_list(subtask.flags()))])
        for name, test in cases:
            files[f"{folder}/{name}.in"] = test.data
    return {**sample_files(sample, drawn), **files}, links


def resolved(files, links):
    """The files with every link replaced by a copy of what it points at."""
    copies = dict(files)
    for path, target in links.items():
        copies[path] = files[os.path.normpath(os.path.join(os.path.dirname(path), target))]
    return copies


def breaking_cases(check, groups, secret):
    """[(subtask, [(case name, test)])]: per subtask with flags, the first
    valid test outside it, which the full limits accept and its flags
    refuse (the validator is run to prove both). A subtask that every test
    meets gets none."""
    named = numbered(secret)
    result = []
    for subtask, cases in groups:
        if not subtask.flags():
            continue
        inside = {name for name, _ in cases}
        outside = [(name, test) for name, test in named if name not in inside]
        if not outside:
            continue
        name, test = outside[0]
        status, reason = validator.verdict(check, test.data, shown(test.path), subtask.flags())
        if status != validator.REJECTED:
            raise Failure(f"{shown(test.path)} does not meet subtask {subtask.name}, but the input validator "
                          f"under {' '.join(subtask.flags())} ends with exit status {status}, not 43"
                          + (f": {reason}" if reason else ""))
        result.append((subtask, [(name, test)]))
    return result
