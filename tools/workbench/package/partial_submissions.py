"""Where a scoring package puts the partial solutions (partially_accepted/
of the submissions folder), judged here on the set's tests under the
package's limits:

- legacy keeps partially_accepted/;
- 2025-09 has no such folder: a solution that loses its subtasks by wrong
  answers alone goes to wrong_answer/, by running out of time alone to
  time_limit_exceeded/, otherwise (run-time errors, or a mix) to rejected/
  with the verdicts it may get; submissions.yaml gives each its score, the
  subtasks it must pass, and use_for_time_limit: false, since its runs say
  nothing of what a right solution needs. Not run_time_error/: BAPCtools
  keeps that folder's own rule beside a solution's, and that rule takes its
  runs, however long before they crash, as a bound of the time limit.

A wrong solution of another folder that still passes some subtask whole
is, to the legacy version's checker, accepted in part: that package puts
it in partially_accepted/ too (the zip keeps it in its own folder, where
DOMjudge judges it wrong with its points).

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
        Verdict.RUN_TIME_ERROR: ("rejected", "RTE"), Verdict.MEMORY_LIMIT: ("rejected", "RTE")}
MIXED = "rejected"


def partial_sources(folder):
    """The partial solutions' paths, in name order."""
    path = os.path.join(folder, PARTIAL)
    if not os.path.isdir(path):
        return []
    return [os.path.join(path, name) for name in sorted(os.listdir(path)) if not name.startswith(".")]


def judged(packed, groups, info, options):
    """{path within the package: {case name: Verdict}} of each submission of
    packed ({path within the package: bytes}: judged as packed) on each
    secret case of the groups, run in the sandbox unless options say not."""
    names = {}
    for _, cases in groups:
        for name, test in cases:
            names[name] = test
    limits = Limits(float(info.time_limit), info.memory_limit)
    paths = sorted(packed)
    with judging.Workspace(options.get("sandbox", True), options.get("build")) as workspace:
        sources = []
        for index, path in enumerate(paths):
            folder = os.path.join(workspace.root, "packed", str(index))   # its own name kept: Java needs it
            os.makedirs(folder)
            sources.append(os.path.join(folder, os.path.basename(path)))
            with open(sources[-1], "wb") as file:
                file.write(packed[path])
        prepared = pool.run_all(PROG, [lambda source=source, path=path: candidates.prepare(
            source, path, PARTIAL, workspace.build, workspace.isolation) for source, path in zip(sources, paths)],
            os.cpu_count() or 1, None, in_order=True)
        for candidate in prepared:
            if candidate.command is None:
                raise Failure(f"{candidate.label} does not compile: {(candidate.build_error or '').strip()[:500]}")
        tasks = [(path, candidate, name) for path, candidate in zip(paths, prepared) for name in names]
        done = pool.run_all(PROG, [lambda c=c, n=n: one_run(c, names[n], limits, workspace) for _, c, n in tasks],
                            os.cpu_count() or 1, "submission runs done")
    result = {path: {} for path in paths}
    for (path, _, name), outcome in zip(tasks, done):
        result[path][name] = outcome.verdict
    return result


def one_run(candidate, test, limits, workspace):
    try:
        return candidates.run(candidate, test.data, int(test.answer), limits, workspace.runs, workspace.isolation)
    except OSError as error:
        raise Failure(f"cannot run {candidate.label} on {shown(test.path)}: {error.strerror}")


def to_judge(files):
    """The submissions whose points matter: all but the accepted ones."""
    return {path: data for path, data in files.items()
            if path.startswith("submissions/") and not path.startswith("submissions/accepted/")}


def won(verdicts, groups):
    return [subtask for subtask, cases in groups if all(verdicts[name] == Verdict.OK for name, _ in cases)]


def placement(source, verdicts, groups):
    """(2025-09 folder, score, [subtasks won], [verdict words lost by],
    whether it states no score) of one judged partial solution; or the
    reason, in words, it cannot be packed: its runs do not get the score
    it states, or get all or none of the points."""
    passed_groups = won(verdicts, groups)
    score = sum(subtask.points for subtask in passed_groups)
    total = sum(subtask.points for subtask, _ in groups)
    try:
        stated = source_score(source)
    except Usage as reason:
        raise Failure(str(reason))
    passed = f"subtasks passed: {', '.join(s.name for s in passed_groups) or 'none'}"
    if stated is not None and stated[0] != score:
        return (f"{shown(source)} states a score of {stated[0]} (line {stated[1]}) but gets {score} on the set "
                f"({passed})")
    if score in (0, total):
        return f"{shown(source)} is a partial solution but gets {score} of {total} points on the set ({passed})"
    lost = {LOST[verdict] for verdict in verdicts.values() if verdict != Verdict.OK}
    folder = next(iter(lost))[0] if len({folder for folder, _ in lost}) == 1 else MIXED
    return (folder, score, [subtask.name for subtask in passed_groups], sorted({word for _, word in lost}),
            stated is None)


def placed_files(files, judged_verdicts, sources, groups, notes):
    """(legacy's files, 2025-09's files, the zip's files): files the
    submissions with the partial ones under submissions/partially_accepted/;
    2025-09's moved to their folders, with submissions.yaml; legacy's with
    the other wrong ones that score points moved there too. sources: the
    partial solutions' paths."""
    current = {path: data for path, data in files.items() if not path.startswith(f"submissions/{PARTIAL}/")}
    legacy = dict(files)
    entries = []
    for source in sources:
        name = os.path.basename(source)
        verdicts = judged_verdicts[f"submissions/{PARTIAL}/{name}"]
        placed = placement(source, verdicts, groups)
        if isinstance(placed, str):
            notes.append(f"{placed}: left out of the packages")
            del legacy[f"submissions/{PARTIAL}/{name}"]
            continue
        folder, score, passes, lost, unstated = placed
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
        lines += [f"  secret/{subtask}: {{permitted: [AC]}}" for subtask in passes]
        entries.append("\n".join(lines) + "\n")
    if entries:
        current["submissions/submissions.yaml"] = "".join(entries).encode("ascii")
    archive = dict(legacy)
    for path, verdicts in sorted(judged_verdicts.items()):
        scored = won(verdicts, groups)
        if path.startswith(f"submissions/{PARTIAL}/") or not scored:
            continue
        target = f"submissions/{PARTIAL}/{os.path.basename(path)}"
        if target in legacy:
            raise Usage(f"{path} scores points, so the legacy package would put it in {target}, as another "
                        "submission is")
        legacy[target] = legacy.pop(path)
        notes.append(f"{path} scores {sum(s.points for s in scored)} on the set ({', '.join(s.name for s in scored)}): "
                     f"a scoring problem accepts it in part, so the legacy folder has it in {PARTIAL}/")
    return legacy, current, archive
