"""The command line: options, refusals before any test is made, then every
test made (several at a time) and the set written whole."""

import os
import sys

from .. import command_line, signals
from ..errors import Failure, Usage
from ..outdir import check_target
from ..testset import subtasks as subtask_record
from ..testset.folder import INVALID, MARK, Staging
from .making import generator_kinds, make
from .plan import check_kinds, read_plan
from ..run import pool
from .programs import find_programs, is_installed

HEAD = """

Makes the test set that PLAN describes into the folder OUTDIR. A plan holds
one test a line: its name, then the arguments of a tambril-gen call, as they
would follow `tambril-gen` on a command line; blank lines and everything from
a `#` on are ignored:

  # name      kind and NAME=VALUE arguments
  largest-1   m_max seed=1
  two-sides   both_sides seed=4 n=30

Each test's input is checked by solution: a valid one becomes OUTDIR/NAME.in
with its answer OUTDIR/NAME.ans (solution's answer file, byte for byte), an
invalid one OUTDIR/invalid/NAME.in with no answer. The same plan always makes
the same bytes. The set is made aside and put in place whole; OUTDIR must be
new, empty, or a set that make-set made before (its content is replaced).

A line `subtask NAME POINTS CONSTRAINT...` names a subtask (max_n=N, max_m=M,
max_marked=K, forest, bipartite, connected, no_isolated; points summing to
100); a test's `for=NAME` says it is meant for one. Which tests each holds,
the input validator's figures decide: OUTDIR/subtasks.json records it.

"""
TAIL = """

Exit status 0 when the set is made, 1 when a test cannot be made (the
generator's or solution's failure is shown) or the set cannot be written,
2 on bad usage or a bad plan line (each named with its line number), before
anything is written, 128 + the signal's number on SIGINT, SIGTERM or SIGHUP,
once every program it started has ended (OUTDIR is left as it was)."""

PROG = "make-set"


def command_name():
    return "tambril-make-set" if is_installed() else "tools/make-set"


def parse_arguments(argv):
    if is_installed():      # --help as this copy runs: from a checkout or installed
        build_default = "(default: the installed tambril-gen and solution)"
    else:
        build_default = "(default: build, else the installed tambril-gen and solution)"
    usage = f"usage: {command_name()} [--build DIR] [--jobs N] PLAN OUTDIR"
    parser = command_line.Parser(PROG, usage + HEAD, TAIL)
    command_line.add_build(parser, "  --build DIR   the build directory holding gen/tambril-gen and solution/solution\n"
                                   f"                {build_default}")
    command_line.add_jobs(parser, os.cpu_count() or 1,
                          "  --jobs N      run N tests at a time (default: the number of processors)", digits=3)
    namespace, positional = parser.parse(argv)
    if len(positional) != 2:
        raise Usage("name a plan and an output folder (see --help)")
    return vars(namespace), positional[0], positional[1]


def read_plan_file(path):
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        raise Usage(f"cannot read plan {path}: {error.strerror}")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        raise Usage(f"{path} is not UTF-8 text")
    return read_plan(path, text)


def make_all(plan_path, plan, programs, jobs, staging):
    """Every test made into the staging folder; every refusal and failure is
    reported, and the run stops with the worst of them. Each test's figures
    (None for an invalid one, or without subtasks)."""
    def made(test):
        try:
            return make(plan_path, test, programs, staging, bool(plan.subtasks)), None, None
        except Usage as reason:
            return (False, None), str(reason), None
        except Failure as reason:
            return (False, None), None, str(reason)

    outcomes = pool.run_all(PROG, [lambda test=test: made(test) for test in plan.tests], jobs, "tests done",
                            after="tests", in_order=True)
    refusals = [refusal for _, refusal, _ in outcomes if refusal]
    failures = [failure for _, _, failure in outcomes if failure]
    if refusals:
        raise Usage("\n".join(refusals + failures))
    if failures:
        raise Failure("\n".join(failures))
    return [(ok, figures) for (ok, figures), _, _ in outcomes]


def membership_problems(plan_path, plan, made):
    """Why the made tests do not fit the subtasks, each said, in the plan's
    order: a valid test in no subtask, a test that does not meet a subtask it
    is meant for (an invalid one meets none), a subtask without a test."""
    problems, met = [], set()
    for test, (valid, figures) in zip(plan.tests, made):
        where = f"{plan_path}:{test.line}: test {test.name}"
        inside = {subtask.name for subtask in plan.subtasks if valid and subtask.met_by(figures)}
        met |= inside
        if valid and not inside:
            problems.append((test.line, f"{where} is in no subtask"))
        for subtask in (s for s in plan.subtasks if s.name in test.meant_for and s.name not in inside):
            why = "; ".join(subtask.unmet(figures)) if valid else "it is invalid (solution refuses it)"
            problems.append((test.line, f"{where} is meant for subtask {subtask.name} but does not meet it: {why}"))
    problems += [(s.line, f"{plan_path}:{s.line}: subtask {s.name} has no test: no valid test meets "
                          f"{' '.join(s.words()) or 'the full limits'}") for s in plan.subtasks if s.name not in met]
    return [problem for _, problem in sorted(problems, key=lambda problem: problem[0])]


def report(outdir, tests, valid):
    invalid = f"{tests - valid} invalid in {os.path.join(outdir, INVALID, '')}" if tests > valid else "none invalid"
    print(f"{PROG}: made {tests} tests in {outdir}: {valid} valid with answers, {invalid}")


def main(argv):
    return signals.run(PROG, make_set, argv)


def make_set(argv):
    for stream in (sys.stdout, sys.stderr):
        stream.reconfigure(errors="backslashreplace")
    try:
        options, plan_path, outdir = parse_arguments(argv)
        plan = read_plan_file(plan_path)
        tests = plan.tests
        check_target(outdir, MARK, "make-set")
        programs = find_programs(options["build"], bool(plan.subtasks))
        check_kinds(plan_path, tests, generator_kinds(programs["tambril-gen"]))
        staging = None
        try:
            with signals.held():
                staging = Staging(outdir)
            made = make_all(plan_path, plan, programs, options["jobs"], staging)
            valid = sum(1 for ok, _ in made if ok)
            if plan.subtasks:
                problems = membership_problems(plan_path, plan, made)
                if problems:
                    raise Usage("\n".join(problems))
                staging.subtasks = subtask_record.record(
                    plan.subtasks, [(test.name + ".in", figures) for test, (ok, figures) in zip(tests, made) if ok])
            with signals.finishing():   # the set is put in place whole, or not at all
                staging.finish()
        finally:
            if staging:
                with signals.cleaning():
                    staging.remove()
    except Usage as reason:
        for line in str(reason).splitlines():
            sys.stderr.write(f"{PROG}: {line}\n")
        return 2
    except Failure as reason:
        for line in str(reason).splitlines():
            sys.stderr.write(f"{PROG}: {line}\n")
        return 1
    report(outdir, len(tests), valid)
    return 0
