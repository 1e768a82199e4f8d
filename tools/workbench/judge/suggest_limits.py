"""The arithmetic of --suggest-limits, on measurements already made (no run
here): the time and memory limits the accepted candidates' runs lead to, and
how every candidate stands against them.

A limit is the most an accepted run used (CPU seconds, or peak MiB) times a
factor, rounded up to a step. An accepted candidate should stay under the
limit by a margin (its most at most limit / margin); a candidate that must go
over it (too slow, too big) should, on some input, use at least limit *
margin. One between the two is sensitive to the limit; one too slow that
never goes over it at all is not caught. Numbers are Decimals, so that 0.3
is 0.3 and a rounding step of 0.1 gives tenths."""

import math
import statistics
from dataclasses import dataclass
from decimal import Decimal

from ..verdict import Verdict

ROLES = ("accepted", "too_slow", "too_big", "partial")   # what a candidate's runs tell about the limits


@dataclass(frozen=True)
class Rule:
    """How one limit is derived from the accepted runs and checked."""
    factor: Decimal
    step: Decimal
    margin: Decimal


@dataclass(frozen=True)
class Settings:
    repeat: int = 3
    time: Rule = Rule(Decimal(2), Decimal("0.1"), Decimal("1.5"))
    # Multiples of 8 MiB: never below what --memory-limit takes (limits.py).
    memory: Rule = Rule(Decimal(2), Decimal(8), Decimal("1.5"))


def number(value):
    """A Decimal as plain text: 0.2, 2, 1.5."""
    text = f"{value.normalize():f}"
    return text


def rounded_up(value, step):
    """The smallest whole number of steps at or above value, at least one step."""
    return max(1, math.ceil(value / step)) * step


def measured(value, digits=4):
    """A measurement as a Decimal, to the precision it is kept with."""
    return Decimal(str(round(value, digits)))


def most(runs, key):
    """(value, run) of the run with the largest key, None when no run has it;
    the first run of the largest wins a tie."""
    best = None
    for run in runs:
        value = run.get(key)
        if value is not None and (best is None or value > best[0]):
            best = (value, run)
    return best


def spread(candidate):
    """The candidate's slowest input (the largest CPU time of any of its
    runs) and the min, median and max CPU seconds of its runs there; its
    largest peak memory and where. None for what no run measured."""
    runs = candidate["runs"]
    slowest = most(runs, "cpu_seconds")
    time = None
    if slowest is not None:
        times = sorted(run["cpu_seconds"] for run in runs
                       if run["file"] == slowest[1]["file"] and run.get("cpu_seconds") is not None)
        time = {"file": slowest[1]["file"], "shown": slowest[1]["shown"], "min": times[0],
                "median": statistics.median(times), "max": times[-1], "runs": len(times)}
    largest = most(runs, "peak_kib")
    memory = None if largest is None else {"file": largest[1]["file"], "shown": largest[1]["shown"],
                                           "peak_kib": largest[0]}
    return time, memory


def propose(accepted, key, rule, scale):
    """The limit that the accepted candidates' runs lead to, as a dict: the
    largest use (value / scale, with its candidate and input), the limit, the
    rule. None when no accepted run measured key."""
    found = []
    for candidate in accepted:
        best = most(candidate["runs"], key)
        if best is not None:
            found.append((best[0], candidate["label"], best[1]))
    if not found:
        return None
    value, label, run = max(found, key=lambda entry: entry[0])
    largest = measured(value / scale, 6)
    limit = rounded_up(largest * rule.factor, rule.step)
    return {"limit": limit, "largest": largest, "by": label, "file": run["file"], "shown": run["shown"],
            "factor": rule.factor, "step": rule.step, "margin": rule.margin,
            "under": limit / rule.margin, "over": limit * rule.margin}


def judged(candidate, key, proposal, scale, stopped_verdict):
    """How a candidate stands against one proposed limit: a dict with status
    ("under", "over", "sensitive", "not over", or None when the candidate's
    role says nothing about this limit) and the run that decides it."""
    role = candidate["role"]
    runs = [run for run in candidate["runs"] if run.get(key) is not None or run["verdict"] == stopped_verdict]
    if proposal is None or not runs:
        return {"status": None}
    if role == "accepted":
        value, run = most(runs, key)
        use = measured(value / scale, 6)
        status = "under" if use <= proposal["under"] else "sensitive"
        return {"status": status, "value": use, "file": run["file"], "shown": run["shown"]}
    if (role, key) not in (("too_slow", "cpu_seconds"), ("too_big", "peak_kib")):
        return {"status": None}

    def use_of(run):
        # A run stopped at its limit used at least that much: the limit it
        # ran under is limit * margin, or more.
        value = measured(run[key] / scale, 6) if run.get(key) is not None else Decimal(0)
        return max(value, proposal["over"]) if run["verdict"] == stopped_verdict else value

    uses = [(use_of(run), run) for run in runs]
    use, run = max(uses, key=lambda entry: entry[0])
    if use >= proposal["over"]:
        status = "over"
    elif use > proposal["limit"]:
        status = "sensitive"
    else:
        status = "not over"
    return {"status": status, "value": use, "file": run["file"], "shown": run["shown"],
            "stopped": run["verdict"] == stopped_verdict}


def blocking(accepted):
    """Why the accepted runs cannot measure what a right run needs (one that
    did not compile, a run that is not OK), or None."""
    for candidate in accepted:
        if not candidate.get("built", True):
            return f"{candidate['label']} does not compile: no limit is proposed without it"
        for run in candidate["runs"]:
            if run["verdict"] != Verdict.OK:
                detail = f" ({run['detail']})" if run.get("detail") else ""
                return (f"{candidate['label']} gets {run['verdict']}{detail} on {run['shown']}: no limit is "
                        "proposed from accepted runs that fail")
    return None


def suggest(candidates, settings):
    """Everything --suggest-limits reports, from the runs of the candidates
    (each a dict with label, role and runs, a run a dict with file, shown,
    verdict, cpu_seconds and peak_kib): the proposals, each candidate's
    spread and standing, the failures and the sensitive ones."""
    accepted = [candidate for candidate in candidates if candidate["role"] == "accepted"]
    blocked = blocking(accepted)
    time = memory = None
    if blocked is None:
        time = propose(accepted, "cpu_seconds", settings.time, 1)
        memory = propose(accepted, "peak_kib", settings.memory, 1024)
    standings = []
    for candidate in candidates:
        slowest, largest = spread(candidate)
        standings.append({
            "label": candidate["label"], "role": candidate["role"], "slowest": slowest, "largest": largest,
            "time": judged(candidate, "cpu_seconds", time, 1, Verdict.TIME_LIMIT),
            "memory": judged(candidate, "peak_kib", memory, 1024, Verdict.MEMORY_LIMIT),
        })
    failures = [] if blocked is None else [blocked]
    if blocked is None and time is None:
        failures.append("no accepted run was measured (no valid input?): no limit is proposed")
    failures += [f"{candidate['label']} does not compile" for candidate in candidates
                 if candidate["role"] != "accepted" and not candidate.get("built", True)]
    sensitive = []
    for standing in standings:
        for what, unit in (("time", "s"), ("memory", "MiB")):
            state = standing[what]
            if state["status"] == "not over":
                failures.append(f"{standing['label']} never goes over the proposed {what} limit "
                                f"({number((time if what == 'time' else memory)['limit'])} {unit}): "
                                "the set does not catch it")
            elif state["status"] == "sensitive":
                sensitive.append((standing["label"], what))
    return {"time": time, "memory": memory, "candidates": standings, "failures": failures,
            "sensitive": sensitive, "repeat": settings.repeat}


def passes(run, seconds, mib=None):
    """Whether a run passes under a CPU limit of seconds and a memory limit
    of mib (None: the limits it ran under)."""
    if run["verdict"] != Verdict.OK:
        return False
    if mib is not None and run.get("peak_kib") is not None and measured(run["peak_kib"] / 1024, 6) > mib:
        return False
    return seconds is None or run.get("cpu_seconds") is None or measured(run["cpu_seconds"]) <= seconds


def points_under(groups, runs, seconds, mib=None):
    by_file = {run["file"]: run for run in runs}
    return sum(points for _, points, files in groups if all(passes(by_file[file], seconds, mib) for file in files))


def partial_standing(candidate, groups, proposal, declared, memory=None):
    """How a partial candidate's score stands against the proposed time
    limit: its points under it, under the limit / margin (a slower machine)
    and under limit * margin (a faster one, the limit it ran under); kept
    when all three are what it declares (some points but not all, without a
    declaration), sensitive when only the first is; and the runs that decide
    it: the slowest run of the subtasks it scores, which must stay under
    the limit, and the run that loses it the subtask lost by time alone that
    is nearest the limit. A proposed memory limit (memory) holds at the
    first two. groups: (name, points, files) of each subtask."""
    runs = candidate["runs"]
    if proposal is None or not runs or not groups:
        return None
    limit, most = proposal["limit"], sum(points for _, points, _ in groups)
    mib, tight = (None, None) if memory is None else (memory["limit"], memory["under"])
    at_limit = points_under(groups, runs, limit, mib)
    slower, faster = points_under(groups, runs, proposal["under"], tight), points_under(groups, runs, None)
    low, high = declared if declared is not None else (1, most - 1)
    status = "not kept" if not low <= at_limit <= high else \
        "kept" if slower == faster == at_limit else "sensitive"
    by_file = {run["file"]: run for run in runs}
    under = over = None
    for name, _, files in groups:
        group = [by_file[file] for file in files]
        if all(passes(run, limit, mib) for run in group):
            timed = [run for run in group if run.get("cpu_seconds") is not None]
            if timed:
                run = max(timed, key=lambda r: r["cpu_seconds"])
                if under is None or measured(run["cpu_seconds"]) > under["value"]:
                    under = {"value": measured(run["cpu_seconds"]), "file": run["file"], "shown": run["shown"],
                             "subtask": name}
            continue
        failed = [run for run in group if not passes(run, limit, mib)]
        if any(run["verdict"] not in (Verdict.OK, Verdict.TIME_LIMIT) for run in failed):
            continue     # lost whatever the limit
        uses = [(proposal["over"] if run["verdict"] == Verdict.TIME_LIMIT else measured(run["cpu_seconds"]), run)
                for run in failed]
        use, run = max(uses, key=lambda entry: entry[0])
        if over is None or use < over["value"]:
            over = {"value": use, "file": run["file"], "shown": run["shown"], "subtask": name,
                    "stopped": run["verdict"] == Verdict.TIME_LIMIT}
    return {"status": status, "declared": None if declared is None else list(declared), "at_limit": at_limit,
            "slower": slower, "faster": faster, "max": most, "under": under, "over": over}
