"""The runs of --suggest-limits: which candidates tell what about the limits
(their role), the refusal when none is accepted, the accepted ones run
--repeat times on every valid input under --time-limit and --memory-limit,
then, once limits are proposed, the ones that must go over a limit run once
on every input under that limit times its margin, so that a run stopped there
went over it by the margin. The arithmetic is suggest_limits'."""

import math
import os
from dataclasses import asdict, replace

from ..errors import Usage
from ..limits import Limits
from . import declared_scores, judging
from ..testset.checking import PROG
from ..run import pool
from .scoring import members
from .suggest_limits import number, partial_standing, suggest
from ..verdict import Expectation, SolverVerdict, Verdict

FOLDER_ROLES = {Expectation.ACCEPTED: "accepted", Expectation.TIME_LIMIT_EXCEEDED: "too_slow",
               Expectation.MEMORY_LIMIT_EXCEEDED: "too_big", Expectation.PARTIALLY_ACCEPTED: "partial"}


def role(expectation, stated):
    """What a candidate's runs tell about the limits: accepted (a lower
    bound), too_slow or too_big (must go over the time or the memory limit),
    partial (its score must stay what it declares), or None. A source's @EXPECTED_RESULTS@ decides over its folder: only
    CORRECT is accepted; CORRECT and TIMELIMIT, or TIMELIMIT alone, too slow."""
    if stated is not None:
        if stated.verdicts == {Verdict.OK}:
            return "accepted"
        if stated.required == {Verdict.TIME_LIMIT}:
            return "too_slow"
        if stated.required == {Verdict.MEMORY_LIMIT}:
            return "too_big"
        return None
    return FOLDER_ROLES.get(expectation)


def check_accepted(entries, stated):
    """Refuses --suggest-limits without an accepted candidate, before any run."""
    if not any(role(expectation, stated.get(os.path.abspath(path))) == "accepted" for path, _, expectation in entries):
        raise Usage("--suggest-limits needs an accepted candidate (a program in accepted/ of --submissions, "
                    "or one whose @EXPECTED_RESULTS@ lists CORRECT alone): the limits are derived from its times")


def run_cells(tasks, jobs, what):
    """The cells of tasks ((path, row, candidate, limits, workspace) each),
    --jobs at a time, in the order given; Interrupted on a signal after
    every candidate has been stopped."""
    return pool.run_all(PROG, [lambda task=task: judging.judged_run(*task) for task in tasks], jobs, what,
                        after=f"{what.split()[0]} runs")


def runs_of(tasks, cells):
    return [{"file": row.file, "shown": row.shown, **asdict(replace(cell, file=row.file))}
            for (_, row, _, _, _), cell in zip(tasks, cells)]


def over_limits(base, proposal_time, proposal_memory, what):
    """The limits a run of a candidate that must go over one limit runs under:
    that limit times its margin (memory: never below --memory-limit, where an
    address-space limit would stop a program's start), the other as given.
    A partial candidate's score is told at the time limit, so it runs as a
    too slow one does."""
    if what in ("too_slow", "partial"):
        return Limits(float(proposal_time["over"]), base.memory_mib)
    return Limits(base.cpu_seconds, max(base.memory_mib, math.ceil(proposal_memory["over"])))


def partial_scores(result, chosen, valid, options):
    """Each partial candidate's score against the proposed time limit: kept,
    sensitive, or a failure when it is not what it declares."""
    found = options.get("subtasks")
    groups = [] if found is None else [(subtask.name, subtask.points, {valid[i].file for i in indices})
                                       for subtask, indices in members(found, valid)]
    for candidate, standing in zip(chosen, result["candidates"]):
        if standing["role"] != "partial" or not standing["built"]:
            continue
        label = standing["label"]
        if found is None:
            result["failures"].append(f"{label} cannot be scored: the set has no subtasks")
            continue
        declared = (options.get("declared") or {}).get(candidate.path)
        scores = [] if declared is None else declared.scores()
        score = partial_standing(standing, groups, result["time"], scores[0].score if scores else None,
                                 result["memory"])
        if score is None:
            continue
        standing["score"] = score
        limit = f"{number(result['time']['limit'])} s"
        if result["memory"] is not None:
            limit += f", {number(result['memory']['limit'])} MiB"
        if score["status"] == "not kept":
            wanted = (f"the {declared_scores.score_text(tuple(score['declared']))} it declares"
                      if score["declared"] else f"some of the {score['max']} points but not all")
            result["failures"].append(f"{label} scores {score['at_limit']} under the proposed limits ({limit}), "
                                      f"not {wanted}")
        elif score["status"] == "sensitive":
            result["sensitive"].append((label, "time"))


def measure(inputs, rows, prepared, stated, options, workspace):
    """Runs what --suggest-limits needs: (suggest()'s result with each
    candidate's runs and the limits they ran under, the valid rows)."""
    paths = [path for path, row in zip(inputs, rows) if row.solution.verdict == SolverVerdict.ANSWER]
    valid = [row for row in rows if row.solution.verdict == SolverVerdict.ANSWER]
    settings, base, jobs = options["suggest"], options["limits"], options["jobs"]
    chosen = [(candidate, role(candidate.expectation, stated.get(candidate.path))) for candidate in prepared]
    chosen = [(candidate, what) for candidate, what in chosen if what is not None]
    measured = {id(candidate): {"label": candidate.label, "role": what, "built": candidate.command is not None,
                                "runs": [], "limits": None}
                for candidate, what in chosen}
    accepted = [candidate for candidate, what in chosen if what == "accepted" and candidate.command]
    # Round after round, so that a slower moment of the machine spreads over
    # the candidates instead of falling on one.
    tasks = [(paths[r], valid[r], candidate, base, workspace)
             for _ in range(settings.repeat) for r in range(len(valid)) for candidate in accepted]
    for task, run in zip(tasks, runs_of(tasks, run_cells(tasks, jobs, "accepted runs done"))):
        measured[id(task[2])]["runs"].append(run)
    for candidate in accepted:
        measured[id(candidate)]["limits"] = base
    first = suggest(list(measured.values()), settings)
    others = [(candidate, what) for candidate, what in chosen if what != "accepted" and candidate.command
              and first["memory" if what == "too_big" else "time"] is not None]
    tasks = []
    for candidate, what in others:
        limits = over_limits(base, first["time"], first["memory"], what)
        measured[id(candidate)]["limits"] = limits
        tasks += [(paths[r], valid[r], candidate, limits, workspace) for r in range(len(valid))]
    for task, run in zip(tasks, runs_of(tasks, run_cells(tasks, jobs, "over-the-limit runs done"))):
        measured[id(task[2])]["runs"].append(run)
    result = suggest(list(measured.values()), settings)
    for standing, entry in zip(result["candidates"], measured.values()):
        standing.update(built=entry["built"], runs=entry["runs"], limits=entry["limits"])
    partial_scores(result, [candidate for candidate, _ in chosen], valid, options)
    result.update(accepted_limits=base, isolation=workspace.isolation.describe())
    return result, valid
