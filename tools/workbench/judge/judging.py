"""Judging candidate solutions on a set: finding them (--submissions DIR,
--candidate PROGRAM), preparing each once, running each on every input that
solution answers, some at a time, against solution's answer, and whether each
meets the expectation of the folder it is in."""

import os
import sys
import tempfile
from dataclasses import asdict, dataclass

from . import candidates, declared_scores, expected_results, scoring
from .. import signals
from .candidates import EXPECTATIONS, PASS_FAIL
from ..limits import seconds_text
from .expected_results import verdict_text
from ..testset.checking import PROG
from ..errors import Interrupted, Usage
from ..run.isolation import Isolation
from ..names import json_name, natural_key, plural, shown
from ..run import pool
from ..verdict import JUDGED, Expectation, Verdict

NOT_RUN = Verdict.NOT_RUN     # a cell that check-tests itself could not run


@dataclass
class JudgedRun:
    """A run as the report, the JSON and the page show it; seconds is its
    wall time, file its input's (set once the run is placed in its row)."""
    verdict: Verdict
    detail: str
    answer: int | None = None
    seconds: float | None = None
    cpu_seconds: float | None = None
    peak_kib: int | None = None
    isolation: str | None = None
    measured_by: str | None = None
    file: str | None = None

    def to_json(self):
        return {"file": self.file, **{key: value for key, value in asdict(self).items() if key != "file"}}


@dataclass
class CandidateResult:
    """A candidate as the report, the JSON and the page show it."""
    label: str
    program: str
    expectation: Expectation | None
    built: bool
    build_error: str | None
    runs: list[JudgedRun]
    caught_by: list[str]
    failure: str | None
    expected_results: list[str] | None
    judged_by: str | None
    score: dict | None = None     # on a set with subtasks (scoring.score)

    def to_json(self):
        fields = {**asdict(self), "runs": [run.to_json() for run in self.runs]}
        if self.score is None:
            del fields["score"]
        return fields


@dataclass
class JudgingSummary:
    """The summary's part of judging."""
    candidates: int
    candidate_inputs: int
    candidate_time_limit: float
    candidate_wall_limit: float
    candidate_memory_limit_mib: int
    isolation: dict
    expectations_met: int
    expectations_failed: int
    without_expectation: int

def find_submissions(folder):
    """(path, label, expectation) of every program in the folders of a
    submissions folder, folder by folder, names in natural order; Usage when
    the folder cannot be read or holds none of them. Hidden names are left
    out; another folder beside them is named on standard error (the words
    name the five pass-fail folders: partially_accepted/ is for sets with
    subtasks alone)."""
    name = shown(folder)
    if not os.path.exists(folder):
        raise Usage(f"--submissions: no such folder: {name}")
    if not os.path.isdir(folder):
        raise Usage(f"--submissions: {name} is not a folder")
    try:
        entries = sorted(os.listdir(folder), key=natural_key)
    except OSError as error:
        raise Usage(f"--submissions: cannot read folder {name}: {error.strerror}")
    present = [entry for entry in EXPECTATIONS if os.path.isdir(os.path.join(folder, entry))]
    if not present:
        raise Usage(f"--submissions: {name} holds none of the folders " + ", ".join(f + "/" for f in PASS_FAIL))
    for entry in entries:
        if entry not in EXPECTATIONS and not entry.startswith(".") and os.path.isdir(os.path.join(folder, entry)):
            sys.stderr.write(f"{PROG}: --submissions: {shown(entry)}/ in {name} is none of "
                             f"{', '.join(f + '/' for f in PASS_FAIL)} and is not judged\n")
    found = []
    for expectation in present:
        path = os.path.join(folder, expectation)
        try:
            programs = sorted((entry for entry in os.listdir(path) if not entry.startswith(".")), key=natural_key)
        except OSError as error:
            raise Usage(f"--submissions: cannot read folder {shown(path)}: {error.strerror}")
        found += [(os.path.join(path, program), f"{expectation}/{program}", expectation) for program in programs]
    return found


def prepare_all(entries, build_dir, jobs, isolation):
    """Every candidate prepared (C++ sources compiled, some at a time, in the
    sandbox where isolation has one), in the order given; the first refusal
    in that order raises Usage."""
    sources = sum(1 for path, _, _ in entries if path.lower().endswith(candidates.CPP_SUFFIXES))
    if sources:
        sys.stderr.write(f"{PROG}: compiling {plural(sources, 'C++ source')}\n")
    return pool.run_all(PROG, [lambda entry=entry: candidates.prepare(entry[0], shown(entry[1]), entry[2], build_dir,
                                                                       isolation) for entry in entries],
                        jobs, None, in_order=True)


class Workspace:
    """The scratch folders of judging (compiled candidates and their runs) and
    the isolation of the runs (the sandbox and the control groups), removed
    at the end whatever happens. prog and runs: the tool and what it runs
    there, as its messages name them."""

    def __init__(self, use_sandbox, build, prog=PROG, runs="the candidates"):
        self.use_sandbox, self.build_dir, self.prog, self.what = use_sandbox, build, prog, runs

    def __enter__(self):
        """Usage when the candidates cannot be run as asked (no sandbox)."""
        self.root = self.isolation = None
        try:
            # Made whole, or taken apart below: __exit__ is not called when this fails.
            with signals.held():
                self.root = tempfile.mkdtemp(prefix=f"{self.prog}-candidates.")
                self.build, self.runs = os.path.join(self.root, "build"), os.path.join(self.root, "runs")
                os.mkdir(self.build)
                os.mkdir(self.runs)
                self.isolation = Isolation(self.use_sandbox, self.build_dir, self.root, self.what)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exception):
        with signals.cleaning():
            if self.isolation:
                self.isolation.close()
            if self.root:
                try:
                    candidates.remove_folder(self.root)
                except OSError as error:
                    sys.stderr.write(f"{self.prog}: cannot remove {shown(self.root)}: {error.strerror}\n")


def cell_of(outcome):
    """A run as the report, the JSON and the page show it; seconds is its wall time."""
    return JudgedRun(outcome.verdict, outcome.detail, outcome.answer, outcome.wall_seconds, outcome.cpu_seconds,
                     outcome.peak_kib, outcome.isolation, outcome.measured_by)


def not_run(detail):
    return JudgedRun(NOT_RUN, detail)


def judged_run(path, row, candidate, limits, workspace):
    """One cell: the candidate on the row's input; a fault of check-tests
    itself (an input that cannot be read now, a full disk) shows as NOT RUN."""
    try:
        with open(path, "rb") as file:
            data = file.read()
        return cell_of(candidates.run(candidate, data, row.solution.answer, limits, workspace.runs,
                                      workspace.isolation, path))
    except Interrupted:
        raise
    except OSError as error:
        return not_run(f"check-tests could not run it: {error.strerror}")
    except Exception as error:  # noqa: BLE001 -- every other cell is still worth having
        return not_run(f"check-tests fault: {type(error).__name__}: {error}")


def run_all(inputs, rows, prepared, options, workspace):
    """Every runnable candidate on every valid row, --jobs at a time: the
    valid rows, and the cells by candidate, each list in row order.
    Interrupted on a signal, after every candidate has been stopped."""
    paths = [path for path, row in zip(inputs, rows) if row.solution.verdict == "answer"]
    valid = [row for row in rows if row.solution.verdict == "answer"]
    runnable = [index for index, candidate in enumerate(prepared) if candidate.command]
    cells = [[None] * len(valid) if candidate.command else [] for candidate in prepared]
    tasks = [(r, c) for r in range(len(valid)) for c in runnable]
    done = pool.run_all(PROG, [lambda r=r, c=c: judged_run(paths[r], valid[r], prepared[c], options["limits"],
                                                           workspace) for r, c in tasks],
                        options["jobs"], "candidate runs done", after="candidate runs")
    for (r, c), cell in zip(tasks, done):
        cells[c][r] = cell
    return valid, cells


def expectation_failure(candidate, valid, cells, limits, isolation, stated=None, scored=None, groups=None,
                        declared=None):
    """The sentence that says how a candidate fails its expectation (the
    @EXPECTED_RESULTS@ its source states, else its folder's; then the score
    it declares), or None when it meets it (or has none)."""
    label = candidate.label
    if candidate.expectation is None and stated is None and declared is None:
        return None
    if candidate.build_error is not None:
        return f"{label} does not compile"
    unjudged = [(row, cell) for row, cell in zip(valid, cells) if cell.verdict not in JUDGED]
    if unjudged:
        row, cell = unjudged[0]
        first = "" if len(unjudged) == 1 else ", the first"
        return (f"{label} could not be judged on {plural(len(unjudged), 'input')}{first}: {row.shown}, "
                f"{verdict_text(cell)}")
    found = verdicts_failure(candidate, valid, cells, limits, isolation, stated, scored)
    if found is None and declared is not None:
        found = scoring.declared_failure(label, declared, scored, cells, groups or [], valid)
    return found


def verdicts_failure(candidate, valid, cells, limits, isolation, stated, scored):
    label = candidate.label
    judged = [(row, cell) for row, cell in zip(valid, cells) if cell.verdict in JUDGED]
    if stated is not None:
        return expected_results.failure(label, stated, judged)
    verdicts = {cell.verdict for _, cell in judged}
    if candidate.expectation == Expectation.ACCEPTED:
        failed = [(row, cell) for row, cell in judged if cell.verdict != Verdict.OK]
        if failed:
            row, cell = failed[0]
            first = "" if len(failed) == 1 else ", the first"
            return f"{label} fails {plural(len(failed), 'input')}{first}: {row.shown}, {verdict_text(cell)}"
    elif candidate.expectation == Expectation.PARTIALLY_ACCEPTED:
        return scoring.partial_failure(label, scored)
    elif candidate.expectation == Expectation.WRONG_ANSWER:
        worse = [(row, cell) for row, cell in judged if cell.verdict not in (Verdict.OK, Verdict.WRONG_ANSWER)]
        if worse:
            row, cell = worse[0]
            return f"{label} does worse than a wrong answer: {verdict_text(cell)} on {row.shown}"
        if Verdict.WRONG_ANSWER not in verdicts:
            return f"{label} passes every input: the set does not catch it"
    elif candidate.expectation == Expectation.TIME_LIMIT_EXCEEDED:
        if Verdict.TIME_LIMIT not in verdicts:
            return (f"{label} never runs over the time limit ({seconds_text(limits.cpu_seconds)} of CPU time): "
                    "the set does not catch it")
    elif candidate.expectation == Expectation.MEMORY_LIMIT_EXCEEDED:
        if Verdict.MEMORY_LIMIT not in verdicts:
            why = "" if isolation.layout else \
                " (no memory control group: a failed allocation may show as a RUN-TIME ERROR)"
            return (f"{label} never runs over the memory limit ({limits.memory_mib} MiB): the set does not "
                    f"catch it{why}")
    elif candidate.expectation == Expectation.RUN_TIME_ERROR and Verdict.RUN_TIME_ERROR not in verdicts:
        return f"{label} never ends in a run-time error: the set does not catch it"
    return None


def judged_by(candidate, stated, declared=None):
    """The rule a candidate is judged by, as the report names it; what it
    declares of its score after it, and where."""
    rule = stated.text if stated is not None else \
        None if candidate.expectation is None else f"folder {candidate.expectation}/"
    if declared is None:
        return rule
    scores = declared.scores()
    what = f"score {scoring.score_text(scores[0].score)}" if scores else "verdicts"
    said = f"{what} by {places_text(declared)}"
    return said if rule is None else f"{rule}, {said}"


def places_text(declared):
    """Where a declaration is made: its source's comment, submissions.yaml's lines."""
    places = list(dict.fromkeys(rules.where for rules in declared.whole + sum(declared.subtasks.values(), [])))
    prefix = f"{declared_scores.FILE} line "
    lines = [place[len(prefix):] for place in places if place.startswith(prefix)]
    places = [place for place in places if not place.startswith(prefix)]
    if len(lines) == 1:
        places.append(prefix + lines[0])
    elif lines:
        places.append(f"{declared_scores.FILE} lines {', '.join(lines)}")
    return " and ".join(places)


def results(prepared, valid, cells, limits, isolation, stated, found=None, declared=None):
    """The candidates as the report, the JSON and the page show them; on a
    set with subtasks (found), each with its score."""
    declared = declared or {}
    groups = None if found is None else scoring.members(found, valid)
    judged = []
    for candidate, runs in zip(prepared, cells):
        source_states = stated.get(candidate.path)
        caught = [row for row, cell in zip(valid, runs) if cell.verdict not in (Verdict.OK, NOT_RUN)]
        for row, cell in zip(valid, runs):
            cell.file = row.file
        declares = declared.get(candidate.path)
        scored = None if groups is None else scoring.score(candidate.command is not None, runs, groups, valid, declares)
        judged.append(CandidateResult(
            candidate.label, json_name(candidate.path), candidate.expectation, candidate.command is not None,
            candidate.build_error, runs, [row.file for row in caught],
            expectation_failure(candidate, valid, runs, limits, isolation, source_states, scored, groups, declares),
            None if source_states is None else list(source_states.names),
            judged_by(candidate, source_states, declares), scored))
    return judged


def summarize(judged, valid, limits, isolation):
    with_one = [c for c in judged if c.judged_by is not None]
    failed = sum(1 for c in with_one if c.failure)
    return JudgingSummary(len(judged), len(valid), limits.cpu_seconds, limits.wall_seconds, limits.memory_mib,
                          isolation.describe(), len(with_one) - failed, failed, len(judged) - len(with_one))


def judge(inputs, rows, prepared, options, workspace):
    """Runs the candidates: (their results, the summary's part, the valid rows)."""
    limits = options["limits"]
    valid, cells = run_all(inputs, rows, prepared, options, workspace)
    judged = results(prepared, valid, cells, limits, workspace.isolation, options.get("stated", {}),
                     options.get("subtasks"), options.get("declared"))
    return judged, summarize(judged, valid, limits, workspace.isolation), valid
