"""Checking one input (both solvers and the explainer on a scratch copy, the
verdicts, the features) and all inputs of a set, some at a time, with
progress and a clean stop."""

import os
import shutil
import tempfile

from . import explain
from .. import signals, solvers
from ..errors import Interrupted
from .answer_step import first_step
from .features import Facts, features_of
from .inputs import find_answer_file, meant_invalid
from ..names import json_name, shown
from ..run import engine, pool
from ..solvers import OUTPUT_FILES
from .scratch import SCRATCH_INPUT, WorkDirectories, place_input
from .task_header import read_header
from ..verdict import Agreement, SolverVerdict
from .verdicts import (Row, SolutionResult, TambrilResult, agreement, expected_verdict, solver_verdict,
                       stopped_in_sum, tambril_reads_n_alone)

PROG = "check-tests"


def unchecked_row(input_path, answer_path, reason):
    """The row of an input that the solvers could not be run on."""
    solution = SolutionResult(SolverVerdict.FAILED, reason)
    return Row(json_name(input_path), shown(input_path), solution, TambrilResult(SolverVerdict.FAILED, "not run"),
               expected_verdict(answer_path, solution), Agreement.NOT_APPLICABLE)


def run_programs(source, programs, limits, isolation, directories):
    """The SolverRuns of solution and tambril, and explain's run."""
    work = directories.get()
    place_input(source, work)
    outcomes = {name: solvers.run_in(name, programs[name], os.path.join(work, name), limits, isolation,
                                     measured=True) for name in OUTPUT_FILES}
    outcomes["explain"] = engine.run([programs["explain"], "--json", SCRATCH_INPUT], os.path.join(work, "explain"),
                                     limits, isolation, keep=explain.OUTPUT_LIMIT, measured=False)
    return outcomes


def add_explanation(row, run, header, in_sum):
    """The explainer's document and the row's features. A document that tells
    another story than the runs is left out, and so is every feature it would
    give; a row whose solver failed gets none of its features either."""
    document, why = explain.read_document(run)
    if document is not None:
        why = explain.disagreement(document, row.solution, row.tambril)
        if why:
            document, why = None, f"disagrees with the runs ({why})"
    trusted = document if SolverVerdict.FAILED not in (row.solution.verdict, row.tambril.verdict) else None
    try:
        row.features = features_of(Facts(header, row.solution, row.tambril, in_sum, trusted))
    except (AttributeError, KeyError, TypeError):
        document, why = None, "wrote a document of another shape"
        row.features = features_of(Facts(header, row.solution, row.tambril, in_sum, None))
    valid = row.solution.verdict == SolverVerdict.ANSWER and trusted is not None
    row.answer_first_at = first_step(document) if valid else None
    row.explain, row.explain_note = document, why


def whole(source):
    """Every byte of an open input."""
    source.seek(0)
    return source.read()


def check_input(input_path, programs, limits, isolation, directories):
    """Checks one input in a work directory, which it empties again, and
    returns its row."""
    invalid = meant_invalid(input_path)
    answer_path = None if invalid else find_answer_file(input_path)
    try:
        source = open(input_path, "rb")
    except OSError as error:
        return unchecked_row(input_path, answer_path, f"input unreadable: {error.strerror}")
    with source:
        try:
            outcomes = run_programs(source, programs, limits, isolation, directories)
        except OSError as error:
            return unchecked_row(input_path, answer_path, f"scratch copy failed: {error.strerror}")
        finally:
            directories.empty()
        solution, tambril = solver_verdict(outcomes["solution"]), solver_verdict(outcomes["tambril"])
        header = (read_header(lambda size: os.pread(source.fileno(), size, 0))
                  if solution.verdict == SolverVerdict.ANSWER else None)
        # The whole input is read again only where the answers differ as
        # they do when tambril reads N alone.
        agreed = agreement(solution, tambril, header.marked if header else None,
                           lambda: tambril_reads_n_alone(whole(source)))

    row = Row(json_name(input_path), shown(input_path), solution, tambril,
              expected_verdict(answer_path, solution, invalid), agreed)
    add_explanation(row, outcomes["explain"], header, stopped_in_sum(outcomes["tambril"]))
    return row


def checked_row(path, programs, limits, isolation, directories):
    """check_input, with a fault of this tool shown in the row, not as a traceback."""
    try:
        return check_input(path, programs, limits, isolation, directories)
    except Interrupted:
        raise
    except Exception as error:  # noqa: BLE001 -- every other row is still worth having
        return unchecked_row(path, None, f"check-tests fault: {type(error).__name__}: {error}")


def check_all(inputs, programs, options):
    """The rows of all inputs in input order; Interrupted on a signal, after
    every program has been stopped and the scratch directory removed."""
    limits, isolation = options["solver_limits"], engine.Trusted(engine.find_gnu_time())
    scratch, directories = None, None
    try:
        with signals.held():
            scratch = tempfile.mkdtemp(prefix="check-tests.")
            directories = WorkDirectories(scratch)
        return pool.run_all(PROG, [lambda path=path: checked_row(path, programs, limits, isolation, directories)
                                   for path in inputs], options["jobs"], "checked", after="inputs")
    finally:
        with signals.cleaning():
            if scratch:
                shutil.rmtree(scratch, ignore_errors=True)
