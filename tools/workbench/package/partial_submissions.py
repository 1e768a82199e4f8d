"""Where a scoring package puts the partial solutions (partially_accepted/
of the submissions folder), judged here on the set's tests under the
package's limits:

- legacy keeps partially_accepted/;
- 2025-09 has no such folder: a solution that loses its subtasks by wrong
  answers alone goes to wrong_answer/, by running out of time alone to
  time_limit_exceeded/, by run-time errors alone to run_time_error/, by a
  mix to rejected/; submissions.yaml gives each its score, the subtasks it
  must pass, and use_for_time_limit: false, since its runs say nothing of
  what a right solution needs.

The score each states (@EXPECTED_SCORE@, kept in its source for DOMjudge)
must be the one its runs get, and neither none nor all the points: one
whose runs on this set say otherwise (a set too small to tell its class of
solution from a right one) is left out of both packages, with a note, as
the judges would find it in no folder it could be put in."""

import os

from ..errors import Failure, Usage
from ..judge import candidates, judging
from ..judge.declared_scores import source_score
from ..limits import Limits
from ..names import shown
from ..run import pool
from ..verdict import Expectation, Verdict

PROG = "package"
PARTIAL = Expectation.PARTIALLY_ACCEPTED
# The 2025-09 folder of each way of losing points, and its verdict's word.
LOST = {Verdict.WRONG_ANSWER: ("wrong_answer", "WA"), Verdict.NO_ANSWER: ("wrong_answer", "WA"),
        Verdict.TIME_LIMIT: ("time_limit_exceeded", "TLE"),
        Verdict.RUN_TIME_ERROR: ("run_time_error", "RTE"), Verdict.MEMORY_LIMIT: ("run_time_error", "RTE")}
MIXED = "rejected"


def partial_sources(folder):
    """The partial solutions' paths, in name order."""
    path = os.path.join(folder, PARTIAL)
    if not os.path.isdir(path):
        return []
    return [os.path.join(path, name) for name in sorted(os.listdir(path)) if not name.startswith(".")]


def judged(sources, groups, info, options):
    """{source: {case name: Verdict}} of each partial solution on each secret
    case of the groups, run in the sandbox unless options say not."""
    names = {}
    for _, cases in groups:
        for name, test in cases:
            names[name] = test
    limits = Limits(float(info.time_limit), info.memory_limit)
    with judging.Workspace(options.get("sandbox", True), options.get("build")) as workspace:
        prepared = pool.run_all(PROG, [lambda source=source: candidates.prepare(
            source, shown(source), PARTIAL, workspace.build, workspace.isolation) for source in sources],
            os.cpu_count() or 1, None, in_order=True)
        for candidate in prepared:
            if candidate.command is None:
                raise Failure(f"{candidate.label} does not compile: {(candidate.build_error or '').strip()[:500]}")
        tasks = [(source, candidate, name) for source, candidate in zip(sources, prepared) for name in names]
        done = pool.run_all(PROG, [lambda c=c, n=n: candidates.run(
            c, names[n].data, int(names[n].answer), limits, workspace.runs, workspace.isolation)
            for _, c, n in tasks], os.cpu_count() or 1, "partial solution runs done")
    result = {source: {} for source in sources}
    for (source, _, name), outcome in zip(tasks, done):
        result[source][name] = outcome.verdict
    return result


def placement(source, verdicts, groups):
    """(2025-09 folder, score, [subtasks won], [verdict words lost by],
    whether it states no score) of one judged partial solution; or the
    reason, in words, it cannot be packed: its runs do not get the score
    it states, or get all or none of the points."""
    won = [subtask for subtask, cases in groups if all(verdicts[name] == Verdict.OK for name, _ in cases)]
    score = sum(subtask.points for subtask in won)
    total = sum(subtask.points for subtask, _ in groups)
    try:
        stated = source_score(source)
    except Usage as reason:
        raise Failure(str(reason))
    passed = f"subtasks passed: {', '.join(s.name for s in won) or 'none'}"
    if stated is not None and stated[0] != score:
        return f"{shown(source)} states a score of {stated[0]} (line {stated[1]}) but gets {score} on the set ({passed})"
    if score in (0, total):
        return f"{shown(source)} is a partial solution but gets {score} of {total} points on the set ({passed})"
    lost = {LOST[verdict] for verdict in verdicts.values() if verdict != Verdict.OK}
    folder = next(iter(lost))[0] if len({folder for folder, _ in lost}) == 1 else MIXED
    return folder, score, [subtask.name for subtask in won], sorted({word for _, word in lost}), stated is None


def placed_files(files, judged_verdicts, groups, notes):
    """(legacy's files, 2025-09's files): files the submissions with the
    partial ones under submissions/partially_accepted/; 2025-09's moved to
    their folders, with submissions.yaml."""
    current = {path: data for path, data in files.items() if not path.startswith(f"submissions/{PARTIAL}/")}
    legacy = dict(files)
    entries = []
    for source, verdicts in sorted(judged_verdicts.items()):
        name = os.path.basename(source)
        placed = placement(source, verdicts, groups)
        if isinstance(placed, str):
            notes.append(f"{placed}: left out of the packages")
            del legacy[f"submissions/{PARTIAL}/{name}"]
            continue
        folder, score, won, lost, unstated = placed
        if unstated:
            notes.append(f"{shown(source)} states no @EXPECTED_SCORE@: DOMjudge then expects a verdict no "
                         f"judging gets; it gets {score} on the set")
        target = f"submissions/{folder}/{name}"
        if target in current:
            raise Usage(f"{shown(source)} would be {target} in the 2025-09 package, as another submission is")
        current[target] = files[f"submissions/{PARTIAL}/{name}"]
        lines = [f"{folder}/{name}:", f"  score: {score}", "  use_for_time_limit: false"]
        if folder == MIXED:
            lines.append(f"  permitted: [AC, {', '.join(lost)}]")
        lines += [f"  secret/{subtask}: {{permitted: [AC]}}" for subtask in won]
        entries.append("\n".join(lines) + "\n")
    if entries:
        current["submissions/submissions.yaml"] = "".join(entries).encode("ascii")
    return legacy, current
