"""The command line: options, refusals before any test is made, then every
test made (several at a time) and the set written whole."""

import contextlib
import functools
import os
import sys

from .. import command_line, signals
from ..errors import Failure, Usage
from ..outdir import check_target
from ..testset.folder import INVALID, MARK, Staging
from ..limits import Limits, time_limit
from .input_files import file_problems
from .making import generator_kinds, make
from .plan import check_kinds, read_plan
from ..run import pool
from .programs import find_programs, is_installed

GENERATOR_TIME_LIMIT = 60.0     # CPU seconds of a run of a plan's own generator: one input needs far less
GENERATOR_MEMORY_LIMIT = 2048   # MiB of such a run

HEAD = f"""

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

A test may come from elsewhere too, by a word in the kind's place:

  by-hand     file=inputs/star.dat
  own-1       run=gens/layered.py layers=4 seed=1

file=PATH: a hand-made input, its bytes the test's input as they are (a
regular file of at most 64 MiB). run=PATH: a setter's own generator, given
the NAME=VALUE arguments that follow, one of them seed=S, which the plan
must give; its standard output is the input. It runs in a bubblewrap
sandbox that shows it the system's folders and its own file alone, under
{GENERATOR_TIME_LIMIT:g} s of CPU time and {GENERATOR_MEMORY_LIMIT} MiB of memory (wall time: three times the CPU
time and a second more), twice: two outputs that differ are refused. A
script with a #! line, a machine program, or a C++ source (compiled first,
in the sandbox). PATH is relative to the plan's folder, or absolute. Each
such input is checked by solution like any other.

A line `subtask NAME POINTS CONSTRAINT...` names a subtask (max_n=N, max_m=M,
max_marked=K, forest, bipartite, connected, no_isolated; points summing to
100); a test's `for=NAME` says it is meant for one. Which tests each holds,
the input validator's figures decide: OUTDIR/subtasks.json records it.

"""
TAIL = """

Exit status 0 when the set is made, 1 when a test cannot be made (the
generator's or solution's failure is shown, a generator of the plan's own
that writes other bytes when run again) or the set cannot be written,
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
    command_line.add_no_sandbox(parser, "  --no-sandbox  run the plan's own generators (run=) without the bubblewrap\n"
                                        "                sandbox, with your rights; without it, where there is no\n"
                                        "                sandbox, they are refused")
    parser.add_argument("--generator-time-limit", type=functools.partial(time_limit, "--generator-time-limit"),
                        default=GENERATOR_TIME_LIMIT,
                        help="  --generator-time-limit SECONDS\n"
                             "                CPU time of each run of a plan's own generator (default: "
                             f"{GENERATOR_TIME_LIMIT:g} s)")
    parser.add_argument("--generator-memory-limit",
                        type=command_line.whole_number("--generator-memory-limit", 16, 1 << 20, digits=7),
                        default=GENERATOR_MEMORY_LIMIT,
                        help="  --generator-memory-limit MIB\n"
                             f"                its memory, in MiB (default: {GENERATOR_MEMORY_LIMIT})")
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


def make_all(plan_path, plan, programs, jobs, staging, generators):
    """Every test made into the staging folder; every refusal and failure is
    reported, and the run stops with the worst of them. Each test's figures
    (None for an invalid one, or without subtasks)."""
    def made(test):
        try:
            return make(plan_path, test, programs, staging, bool(plan.subtasks), generators), None, None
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


def own_generators(plan_path, tests, options):
    """The plan's own generators, prepared, as a context that ends their
    sandbox; none for a plan without them, which never loads the sandbox's
    modules (its start would take longer)."""
    if all(test.run is None for test in tests):
        return contextlib.nullcontext()
    from .own_generators import Generators
    limits = Limits(options["generator_time_limit"], options["generator_memory_limit"])
    return Generators(plan_path, tests, options["sandbox"], options["build"], limits)


def make_in_place(plan_path, plan, programs, jobs, outdir, generators):
    """Every test made aside and the set put in place whole; the number of
    valid tests."""
    staging = None
    try:
        with signals.held():
            staging = Staging(outdir)
        made = make_all(plan_path, plan, programs, jobs, staging, generators)
        valid = sum(1 for ok, _ in made if ok)
        if plan.subtasks:
            problems = membership_problems(plan_path, plan, made)
            if problems:
                raise Usage("\n".join(problems))
            from ..testset import subtasks as subtask_record   # loaded only for a plan with subtasks
            staging.subtasks = subtask_record.record(
                plan.subtasks, [(test.name + ".in", figures) for test, (ok, figures) in zip(plan.tests, made) if ok])
        with signals.finishing():   # the set is put in place whole, or not at all
            staging.finish()
    finally:
        if staging:
            with signals.cleaning():
                staging.remove()
    return valid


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
        check_kinds(plan_path, tests, generator_kinds(programs["tambril-gen"]), file_problems(plan_path, tests))
        with own_generators(plan_path, tests, options) as generators:
            valid = make_in_place(plan_path, plan, programs, options["jobs"], outdir, generators)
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
