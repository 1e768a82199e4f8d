"""A made set's subtasks as check-tests reads them from its subtasks.json:
each valid input matched to its row by its path within the set, and each
subtask's coverage: its tests, whether one sits at its largest N and at its
largest M, its latest first answer step, and its gaps in words; then the
features of valid inputs its tests have, and its gaps among those its
constraints allow."""

import json
import os

from ..errors import Usage
from ..names import shown
from .inputs import is_made_set
from .folder import SUBTASKS
from . import subtask_features
from .subtasks import BOUNDS, Subtask, parse

FIGURES = {"n": int, "m": int, "marked": int, "forest": bool, "bipartite": bool, "connected": bool, "isolated": int}


def malformed(path, why):
    return Usage(f"{shown(path)} is not a subtasks file as make-set writes it: {why}")


def read_subtasks(path):
    """The subtasks and the tests' entries of one SUBTASKS file; Usage, naming
    the file, when it cannot be read or is not as make-set writes it."""
    try:
        with open(path, encoding="utf-8") as file:
            record = json.load(file)
    except (OSError, ValueError) as error:
        raise malformed(path, getattr(error, "strerror", None) or str(error))
    if not isinstance(record, dict) or not isinstance(record.get("subtasks"), list) \
            or not isinstance(record.get("tests"), list):
        raise malformed(path, 'no "subtasks" and "tests" lists')
    subtasks = []
    for entry in record["subtasks"]:
        if not isinstance(entry, dict) or not isinstance(entry.get("name"), str) \
                or type(entry.get("points")) is not int or not isinstance(entry.get("constraints"), list) \
                or not all(isinstance(word, str) for word in entry["constraints"]):
            raise malformed(path, f"a subtask is not a name, points and constraints: {json.dumps(entry)[:80]}")
        subtask = parse([entry["name"], str(entry["points"])] + entry["constraints"], 0)
        if not isinstance(subtask, Subtask):
            raise malformed(path, subtask)
        subtasks.append(subtask)
    names = [subtask.name for subtask in subtasks]
    if not names or len(set(names)) != len(names):
        raise malformed(path, "no subtask" if not names else "a subtask is named twice")
    for entry in record["tests"]:
        figures = entry.get("figures") if isinstance(entry, dict) else None
        if not isinstance(entry, dict) or not isinstance(entry.get("input"), str) or not isinstance(figures, dict) \
                or any(type(figures.get(key)) is not kind for key, kind in FIGURES.items()) \
                or not isinstance(entry.get("subtasks"), list) or not set(entry["subtasks"]) <= set(names):
            raise malformed(path, f"a test is not an input, its figures and known subtasks: {json.dumps(entry)[:80]}")
    return subtasks, record["tests"]


def find(paths):
    """(folder, subtasks, tests) of the first PATH that is a made set holding
    SUBTASKS, or None."""
    for path in paths:
        if os.path.isdir(path) and is_made_set(path) and os.path.exists(os.path.join(path, SUBTASKS)):
            return (path,) + read_subtasks(os.path.join(path, SUBTASKS))
    return None


def largest(subtask):
    """The largest N and M the subtask allows: M no more than a simple graph
    of that N holds (N - 1 edges in a forest, N²/4 when two-coloured)."""
    bounds = dict(subtask.constraints)
    return bounds.get("max_n") or BOUNDS["max_n"][2], subtask_features.edge_room(bounds)


def coverage(found, rows):
    """Each subtask's coverage, in the file's order, and each matched input's
    subtasks, in the rows' order; the tests are the rows' files."""
    folder, subtasks, tests = found
    by_path = {os.path.relpath(os.path.abspath(row.file), os.path.abspath(folder)): row for row in rows}
    matched = [(by_path[test["input"]], test) for test in tests if test["input"] in by_path]
    order = {row.file: index for index, row in enumerate(rows)}
    matched.sort(key=lambda pair: order[pair[0].file])
    result = []
    for subtask in subtasks:
        members = [(row, test["figures"]) for row, test in matched if subtask.name in test["subtasks"]]
        n, m = largest(subtask)
        steps = [row.answer_first_at for row, _ in members if row.answer_first_at is not None]
        at_n = [row.file for row, figures in members if figures["n"] == n]
        at_m = [row.file for row, figures in members if figures["m"] == m]
        gaps = ([] if members else [f"subtask {subtask.name} has no test"]) + \
               ([] if at_n else [f"subtask {subtask.name} has no test at N = {n}"]) + \
               ([] if at_m else [f"subtask {subtask.name} has no test at M = {m}"])
        result.append({"name": subtask.name, "points": subtask.points, "constraints": list(subtask.words()),
                       "tests": [row.file for row, _ in members], "max_n": n, "max_m": m,
                       "at_max_n": at_n, "at_max_m": at_m,
                       "latest_answer_at": max(steps) if steps else None, "gaps": gaps,
                       **subtask_features.coverage(subtask, [row.features for row, _ in members])})
    return {"subtasks": result, "members": [{"file": row.file, "subtasks": test["subtasks"]} for row, test in matched]}


def subtask_gaps(covered):
    """What --require-all counts of the subtasks: their limit gaps and their feature gaps."""
    return [gap for subtask in (covered or {}).get("subtasks", []) for gap in subtask["gaps"] + subtask["feature_gaps"]]
