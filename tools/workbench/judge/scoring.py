"""A candidate's points on a set with subtasks: a subtask gives its points
when the candidate gets OK on every one of its tests, else none (the
minimum over its tests, as a scoring judge takes it); the score is their
sum. And how a candidate's runs break what it declares (declared_scores):
its score, and per subtask its points and the verdicts permitted or
required there."""

import os

from ..names import plural
from ..testset.subtask_coverage import coverage
from ..verdict import Verdict
from .declared_scores import score_text

NOT_RUN = Verdict.NOT_RUN


def members(found, valid):
    """[(subtask, the indices of its tests among the valid rows)], in the subtasks' order."""
    index = {row.file: number for number, row in enumerate(valid)}
    covered = coverage(found, valid)["subtasks"]
    return [(subtask, [index[file] for file in entry["tests"]]) for subtask, entry in zip(found[1], covered)]


def score(built, runs, groups, valid, declared=None):
    """The candidate's score as the report shows it: each subtask's points
    (None when a run of it could not be judged and none failed), its tests
    and the first that failed; the total (None when a subtask's is), and
    the score it declares ([low, high], or None)."""
    subtasks = []
    for subtask, indices in groups:
        failed = [i for i in indices if not built or runs[i].verdict not in (Verdict.OK, NOT_RUN)]
        unjudged = [i for i in indices if built and runs[i].verdict == NOT_RUN]
        points = 0 if failed else None if unjudged else subtask.points
        first = None
        if failed and built:
            cell = runs[failed[0]]
            first = {"file": valid[failed[0]].file, "verdict": cell.verdict, "detail": cell.detail}
        subtasks.append({"name": subtask.name, "points": points, "max": subtask.points, "tests": len(indices),
                         "failed": len(failed), "first_failure": first})
    total = None if any(entry["points"] is None for entry in subtasks) else sum(e["points"] for e in subtasks)
    scores = [] if declared is None else declared.scores()
    return {"points": total, "max": sum(subtask.points for subtask, _ in groups), "subtasks": subtasks,
            "declared": list(scores[0].score) if scores else None}


def breakdown(scored):
    """The points of each subtask in words: "small 10, forest 0, ..."."""
    return ", ".join(f"{entry['name']} {'-' if entry['points'] is None else entry['points']}"
                     for entry in scored["subtasks"])


def verdict_words(cell):
    return cell.verdict + (f" ({cell.detail})" if cell.detail else "")


def verdict_failure(label, rules, indices, runs, valid, scope):
    """How the runs of the tests at indices break one scope's permitted and required verdicts, or None."""
    if rules.permitted is not None:
        outside = [i for i in indices if runs[i].verdict not in rules.permitted.verdicts]
        if outside:
            cell = runs[outside[0]]
            more = "" if len(outside) == 1 else f" (and {len(outside) - 1} more)"
            return (f"{label} gets {verdict_words(cell)} on {valid[outside[0]].shown}{more}{scope}, which "
                    f"{rules.permitted.where} does not permit (permitted: {rules.permitted.text})")
    if rules.required is not None and not any(runs[i].verdict in rules.required.verdicts for i in indices):
        return (f"{label} never gets {' or '.join(rules.required.words)}{scope}, as {rules.required.where} "
                f"requires ({plural(len(indices), 'test')})")
    return None


def declared_failure(label, declared, scored, runs, groups, valid):
    """The first way the candidate's runs break its declaration, in words, or None."""
    everything = list(range(len(valid)))
    by_name = {subtask.name: (subtask, indices) for subtask, indices in groups}
    entries = {entry["name"]: entry for entry in scored["subtasks"]}
    for rules in declared.whole:
        found = verdict_failure(label, rules, everything, runs, valid, "")
        if found:
            return found
    for name, rules_list in declared.subtasks.items():
        _, indices = by_name[name]
        entry = entries[name]
        for rules in rules_list:
            found = verdict_failure(label, rules, indices, runs, valid, f" in subtask {name}")
            if found:
                return found
            if rules.score is not None and entry["points"] is not None \
                    and not rules.score[0] <= entry["points"] <= rules.score[1]:
                return (f"{label} scores {entry['points']} in subtask {name}, not the {score_text(rules.score)} "
                        f"that {rules.where} declares" + failed_text(entry))
    for rules in declared.scores() if scored is not None else []:
        total = scored["points"]
        if total is not None and not rules.score[0] <= total <= rules.score[1]:
            return (f"{label} scores {total} ({breakdown(scored)}), not the {score_text(rules.score)} that "
                    f"{rules.where} declares")
    return None


def failed_text(entry):
    first = entry["first_failure"]
    if first is None:
        return ""
    detail = f" ({first['detail']})" if first["detail"] else ""
    return f": {first['verdict']}{detail} on {os.path.basename(first['file'])}"


def partial_failure(label, scored):
    """How a partially_accepted/ candidate fails to score a part, or None."""
    if scored is None:
        return f"{label} cannot be scored: the set has no subtasks (a partial solution needs a set with subtasks.json)"
    total = scored["points"]
    if total == 0:
        return f"{label} scores 0 of {scored['max']}: a partial solution scores some points"
    if total == scored["max"]:
        return f"{label} scores all {total} points: it belongs in accepted/"
    return None
