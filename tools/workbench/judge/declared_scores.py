"""What a candidate declares it must score, in either of two forms:

- a comment in its source as DOMjudge reads it, "@EXPECTED_SCORE@: 30";
- submissions.yaml beside the submissions' folders, whose keys are globs over
  the submissions' names within the folder (partially_accepted/slow.cpp,
  wrong_answer/*), each with a score (30, or [LO, HI]), permitted and
  required verdicts (AC, WA, TLE, RTE) on every test, and the same per
  subtask under secret/NAME.

Each declaration is checked against the set's subtasks before anything runs
(check()): a score that no choice of subtasks adds up to, a subtask the set
does not have, the two forms disagreeing on one candidate: Usage, naming the
file and the line."""

import fnmatch
import os
import re
import sys
from dataclasses import dataclass, field

from ..errors import Usage
from ..names import shown
from ..verdict import Verdict
from . import expected_results, small_yaml

NAME = "@EXPECTED_SCORE@"
TAG_PATTERN = re.compile(re.escape(NAME + ":"), re.IGNORECASE)
CLOSERS = re.compile(r"\s*(\*/|-->|\"\"\"|''')\s*$")
FILE = "submissions.yaml"
GROUP_PREFIX = "secret/"
# The verdicts of the package format, and the runs each stands for.
VERDICTS = {"AC": frozenset({Verdict.OK}), "WA": frozenset({Verdict.WRONG_ANSWER, Verdict.NO_ANSWER}),
            "TLE": frozenset({Verdict.TIME_LIMIT}),
            "RTE": frozenset({Verdict.RUN_TIME_ERROR, Verdict.MEMORY_LIMIT})}
RULE_KEYS = ("score", "permitted", "required")


@dataclass(frozen=True)
class Verdicts:
    """A permitted or required list: its words as written and the runs they stand for."""
    words: tuple
    verdicts: frozenset
    where: str

    @property
    def text(self):
        return ", ".join(self.words)


@dataclass
class Rules:
    """The rules of one scope (every test, or one subtask's) from one place."""
    where: str                      # "submissions.yaml line 4", "@EXPECTED_SCORE@ (line 2)"
    score: tuple | None = None      # (low, high), inclusive
    permitted: Verdicts | None = None
    required: Verdicts | None = None
    line: int = 0                   # the score's own line in submissions.yaml


@dataclass
class Declared:
    """Everything declared of one candidate: rules over every test, and per subtask."""
    whole: list = field(default_factory=list)       # Rules
    subtasks: dict = field(default_factory=dict)    # name -> list of Rules

    def scores(self):
        return [rules for rules in self.whole if rules.score is not None]


def source_score(path):
    """(points, line) of the @EXPECTED_SCORE@ in a source, or None; Usage when
    it is stated twice or is not a whole number."""
    lines = expected_results.source_lines(path)
    if lines is None:
        return None
    found = [(number, line) for number, line in enumerate(lines, 1) if TAG_PATTERN.search(line)]
    if not found:
        return None
    if len(found) > 1:
        raise Usage(f"{shown(path)} states {NAME} {len(found)} times (lines {found[0][0]} and {found[1][0]}); "
                    "state it once")
    number, line = found[0]
    value = CLOSERS.sub("", line[TAG_PATTERN.search(line).end():]).strip()
    if not re.fullmatch(r"[0-9]{1,6}", value):
        raise Usage(f"{shown(path)} line {number}: {NAME} {shown(value) or '(empty)'} is not a whole number of points")
    return int(value), number


def verdict_list(node, path, key):
    values = node.value if isinstance(node.value, list) else None
    if not values:
        raise Usage(f"{shown(path)} line {node.line}: {key} is a list of verdicts such as [AC, TLE]")
    words = []
    for item in values:
        word = item.value.upper() if isinstance(item.value, str) else item.value
        if word not in VERDICTS:
            raise Usage(f"{shown(path)} line {item.line}: {key} names an unknown verdict {item.value!r} "
                        f"(known: {', '.join(VERDICTS)})")
        if word not in words:
            words.append(word)
    return Verdicts(tuple(words), frozenset().union(*(VERDICTS[word] for word in words)),
                    f"{FILE} line {node.line}")


def score_of(node, path):
    """(low, high) of a score: N, or [LO, HI]."""
    value = node.value
    if isinstance(value, int) and value >= 0:
        return value, value
    if isinstance(value, list) and len(value) == 2 and all(isinstance(v.value, int) and v.value >= 0 for v in value) \
            and value[0].value <= value[1].value:
        return value[0].value, value[1].value
    raise Usage(f"{shown(path)} line {node.line}: a score is a whole number of points or [LOW, HIGH]")


def rules_of(node, path, allowed_groups):
    """(rules over every test, {subtask: rules}) of one glob's entry."""
    if not isinstance(node.value, dict):
        raise Usage(f"{shown(path)} line {node.line}: a submission's entry is a mapping of score, permitted, "
                    f"required and {GROUP_PREFIX}NAME")
    whole, groups = Rules(f"{FILE} line {node.line}"), {}
    for key, entry in node.value.items():
        if key in RULE_KEYS:
            set_rule(whole, key, entry, path)
        elif isinstance(key, str) and key.startswith(GROUP_PREFIX) and allowed_groups:
            if not isinstance(entry.value, dict) or not entry.value:
                raise Usage(f"{shown(path)} line {entry.line}: {key} is a mapping of score, permitted and required")
            group = Rules(f"{FILE} line {entry.line}")
            for inner, value in entry.value.items():
                if inner not in RULE_KEYS:
                    raise Usage(f"{shown(path)} line {value.line}: {key} takes score, permitted and required, "
                                f"not {inner}")
                set_rule(group, inner, value, path)
            groups[key[len(GROUP_PREFIX):]] = (group, entry.line)
        else:
            raise Usage(f"{shown(path)} line {entry.line}: unknown key {key!r} (score, permitted, required, "
                        f"{GROUP_PREFIX}NAME)")
    return whole, groups


def set_rule(rules, key, node, path):
    if key == "score":
        rules.score, rules.line = score_of(node, path), node.line
        rules.where = f"{FILE} line {node.line}"
    else:
        setattr(rules, key, verdict_list(node, path, key))


def read_file(folder):
    """[(glob, line, rules over every test, {subtask: (rules, line)})] of
    folder's submissions.yaml in the file's order; [] without one."""
    path = os.path.join(folder, FILE)
    if not os.path.lexists(path):
        return []
    top = small_yaml.read(path)
    entries = []
    for glob, node in top.value.items():
        if not isinstance(glob, str):
            raise Usage(f"{shown(path)} line {node.line}: {glob!r} is not a submission's name or glob")
        entries.append((glob, node.line) + rules_of(node, path, True))
    return entries


def sums_of(points):
    """Every total that some choice of subtasks adds up to."""
    totals = {0}
    for value in points:
        totals |= {total + value for total in totals}
    return totals


def points_text(subtasks):
    return ", ".join(f"{subtask.name} {subtask.points}" for subtask in subtasks)


def declarations(entries, folder, found):
    """{candidate path: Declared} of every candidate (path, label, expectation)
    that declares anything; Usage before any run when a declaration cannot
    be met by any candidate (not a sum of the subtasks' points, a subtask
    the set does not have) or the set has no subtasks to score."""
    subtasks = [] if found is None else found[1]
    by_name = {subtask.name: subtask for subtask in subtasks}
    totals = sums_of(subtask.points for subtask in subtasks)
    yaml_path = None if folder is None else os.path.join(folder, FILE)
    listed = [] if folder is None else read_file(folder)
    result, matched = {}, set()

    def need_subtasks(where):
        if found is None:
            raise Usage(f"{where} declares a score, but the set has no subtasks to score it by "
                        "(a set that make-set made from a plan with subtasks holds subtasks.json)")

    def check_total(low, high, where):
        need_subtasks(where)
        if not any(low <= total <= high for total in totals):
            what = f"a score of {low}" if low == high else f"a score from {low} to {high}"
            raise Usage(f"{where}: {what} is not a sum of the subtasks' points ({points_text(subtasks)})")

    for path, label, _ in entries:
        declared = Declared()
        stated = source_score(path)
        if stated is not None:
            where = f"{shown(path)} line {stated[1]}"
            check_total(stated[0], stated[0], where)
            declared.whole.append(Rules(f"its {NAME} (line {stated[1]})", (stated[0], stated[0])))
        for glob, line, whole, groups in listed:
            if not (fnmatch.fnmatchcase(label, glob) or fnmatch.fnmatchcase(label.split("/")[0], glob)):
                continue
            matched.add(line)
            if whole.score is not None:
                check_total(*whole.score, f"{shown(yaml_path)} line {whole.line}")
            if any(value is not None for value in (whole.score, whole.permitted, whole.required)):
                declared.whole.append(whole)
            for name, (rules, group_line) in groups.items():
                where = f"{shown(yaml_path)} line {group_line}"
                if rules.score is not None:
                    need_subtasks(where)
                if name not in by_name:
                    raise Usage(f"{where}: the set has no subtask {name}"
                                + (f" (its subtasks: {', '.join(by_name)})" if by_name else ""))
                low, high = rules.score or (0, 0)
                if rules.score is not None and not (low <= 0 <= high or low <= by_name[name].points <= high):
                    raise Usage(f"{where}: subtask {name} scores 0 or {by_name[name].points}, never "
                                + (f"{low}" if low == high else f"{low} to {high}"))
                declared.subtasks.setdefault(name, []).append(rules)
        scores = declared.scores()
        if len({rules.score for rules in scores}) > 1:
            raise Usage(f"{shown(path)}: {scores[0].where} declares a score of {score_text(scores[0].score)}, "
                        f"but {scores[1].where} {score_text(scores[1].score)}")
        if declared.whole or declared.subtasks:
            result[os.path.abspath(path)] = declared
    for glob, line, _, _ in listed:
        if line not in matched:
            sys.stderr.write(f"check-tests: {shown(yaml_path)} line {line}: {shown(glob)} matches no submission\n")
    return result


def score_text(score):
    low, high = score
    return f"{low}" if low == high else f"{low} to {high}"
