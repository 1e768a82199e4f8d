"""stress: runs seeded random valid inputs until something fails (the tool
tools/stress, installed as tambril-stress).

Without --candidate it compares solution with tambril, as it always has.
With --candidate PROGRAM it compares the program with solution, and shrinks
the first input on which it fails (shrink.py) to a small one that fails in
the same way; the program is run by the candidate runner that check-tests
judges submissions with (candidates.py).

With --plan PLAN --subtask NAME every input is drawn inside the plan's
subtask NAME and checked by the input validator (within_subtask.py), and
a shrunk input is kept only inside it."""

import argparse
import hashlib
import os
import sys
import tempfile
import time

from ..judge import candidates
from ..judge.expected_results import verdict_text
from .. import command_line, programs, signals, solvers as solver_runs
from ..errors import Failure, Interrupted, Usage
from ..run.isolation import Isolation
from ..limits import DEFAULT_MEMORY_LIMIT, DEFAULT_TIME_LIMIT, Limits, time_limit
from ..verdict import Verdict
from ..names import shown
from ..progress import Count, Progress, end_line
from ..run import engine
from .shrink import REMOVALS, WITH_COMPONENTS, shrink
from .within_subtask import Within
from ..report import drawing, failure_page
from ..testset.task_graph import parse
from ..testset.subtasks import read_from_plan

PROG = "stress"
SHAPES = ("random", "path", "tree", "bipartite", "forest")
SOLVER_TIMEOUT = 60.0          # seconds: solution, tambril, the generator and the explainer
OUTPUT_EXCERPT = 300           # bytes of a failed solver's report shown
HEAD = """
Runs seeded random valid inputs (up to N vertices and M edges, drawn per run)
and stops at the first one on which something fails.

Without --candidate: solution and tambril run on each input and must agree
(tambril may answer less only where solution's answer is the initial count
alone, which tambril does not count). A disagreement, an error report or a
missing answer keeps the input as ./stress-failure-SEED/tambril.dat.

With --candidate PROGRAM: the program runs on each input and must give
solution's answer. It runs in a scratch folder holding the input as
tambril.dat, with the same bytes on its standard input; its answer is the
tambril.sol it writes (any letter case), or else its standard output. It is
an executable, a script with a #! line, or one C++ source (.cpp, .cc, .cxx),
compiled once with -O2, and it runs as check-tests judges it: in a bubblewrap
sandbox (where bwrap cannot start, stress refuses, unless --no-sandbox),
under a CPU time limit and a memory limit. On the first WRONG ANSWER, NO ANSWER, RUN-TIME
ERROR, TIME LIMIT or MEMORY LIMIT, the input is shrunk: vertices removed (the rest renumbered),
edges removed, vertices unmarked, in halves first and then one at a time,
each change kept only when solution still answers the input and the program
still fails it with the same verdict. Both inputs are kept in
./stress-failure-SEED/ (original.dat, shrunk.dat); the shrunk one is printed
with both answers, the plan line that makes it a test (stress-SEED
file=PATH, PATH the shrunk.dat's absolute path), and tambril-explain's
account of the right one.

With --plan PLAN --subtask NAME: every input meets the subtask NAME of the
plan PLAN (its max_n, max_m, max_marked, forest, bipartite, connected,
no_isolated), built to meet it rather than drawn until one does, and
checked by the input validator; N and M stay within --n and --m too. A
shrunk input is kept only when it still meets the subtask, and its plan
line ends with for=NAME. Only the plan's subtask lines are read.

"""
TAIL = """

Exit status 0 when every run passes, 1 on the first failure, 2 on bad usage
(before anything runs), 128 + the signal's number on SIGINT, SIGTERM or SIGHUP,
once every program it started has ended and its scratch folder is removed."""

def command_name():
    return "tambril-stress" if programs.is_installed() else "tools/stress"


def usage_line():
    return (f"usage: {command_name()} [--build DIR] [--runs K] [--seed S] [--n N] [--m M]"
            " [--shape random|path|tree|bipartite|forest|mixed] [--candidate PROGRAM] [--time-limit SECONDS]"
            " [--memory-limit MIB] [--no-sandbox] [--plan PLAN --subtask NAME]")


class Deprecated(argparse.Action):
    """--timeout S: --time-limit S, said to be deprecated as it is read."""

    def __call__(self, parser, namespace, values, option_string=None):
        sys.stderr.write(f"{PROG}: --timeout is deprecated: it is taken as --time-limit {values} (CPU time)\n")
        namespace.time_limit = time_limit(option_string, values)


def shape(text):
    if text not in SHAPES + ("mixed",):
        raise Usage(f"unknown shape {text}")
    return text


def parser():
    result = command_line.Parser(PROG, usage_line() + "\n" + HEAD, TAIL, unknown="unknown option {option}",
                                 takes_words=False)
    command_line.add_build(result, "  --build DIR        the build directory holding the programs (default: build in\n"
                                   "                     a checkout; an installed tambril-stress runs the installed ones)")
    result.add_argument("--runs", type=command_line.whole_number("--runs", 1, 1000000), default=200,
                        help="  --runs K           how many inputs (default 200)")
    result.add_argument("--seed", type=command_line.whole_number("--seed", 0, 2000000000), default=1,
                        help="  --seed S           the first input's seed; input i has seed S + i (default 1)")
    result.add_argument("--n", type=command_line.whole_number("--n", 1, 2000), default=30,
                        help="  --n N, --m M       the largest vertex and edge counts (default 30 and 60)")
    result.add_argument("--m", type=command_line.whole_number("--m", 0, 200000), default=60)
    result.add_argument("--shape", type=shape, default="mixed",
                        help="  --shape SHAPE      random, path, tree, bipartite, forest, or mixed (all in turn)")
    result.add_argument("--candidate", type=command_line.named("--candidate", "a program"), default=None,
                        help="  --candidate PROGRAM  the program to test against solution")
    command_line.add_time_limit(result, DEFAULT_TIME_LIMIT,
                                "  --time-limit S     the candidate's CPU time limit a run (default 2 seconds;\n"
                                "                     a run is also stopped after 3 times it and 1 s more of wall time)")
    command_line.add_memory_limit(result, DEFAULT_MEMORY_LIMIT,
                                  "  --memory-limit MIB the candidate's memory limit a run (default 256 MiB)")
    command_line.add_no_sandbox(result,
                                "  --no-sandbox       run the candidate without the bubblewrap sandbox, with your rights")
    result.add_argument("--plan", type=command_line.named("--plan", "a plan file"), default=None,
                        help="  --plan PLAN        the plan whose subtask --subtask names")
    result.add_argument("--subtask", type=command_line.named("--subtask", "a subtask's name"), default=None,
                        help="  --subtask NAME     draw only inputs that meet the plan's subtask NAME, and keep\n"
                             "                     a shrunk input inside it")
    result.add_argument("--timeout", action=Deprecated,
                        help="  --timeout S        the same as --time-limit S (deprecated)")
    return result


def parse_arguments(argv):
    namespace, _ = parser().parse(argv)
    options = vars(namespace)
    del options["timeout"]
    options["limits"] = Limits(options["time_limit"], options["memory_limit"])
    options["within"] = within_subtask(options)
    return options


def within_subtask(options):
    """The subtask that --plan and --subtask name, or None without them."""
    if options["subtask"] is None:
        if options["plan"] is not None:
            raise Usage("--plan is read for --subtask NAME only")
        return None
    if options["plan"] is None:
        raise Usage("--subtask needs --plan PLAN, the plan that names it")
    subtasks = read_from_plan(options["plan"])
    if options["subtask"] not in subtasks:
        named = f" (it names {', '.join(subtasks)})" if subtasks else ""
        raise Usage(f"{shown(options['plan'])} names no subtask {shown(options['subtask'])}{named}")
    return Within(subtasks[options["subtask"]], options["n"], options["m"])


def case_of(options, run):
    """Input run's seed, sizes and shape: the same for the same options."""
    seed = options["seed"] + run
    if options["within"] is not None:
        n, m = options["within"].sizes(seed)
    else:
        n = 1 + seed * 7919 % options["n"]
        m = 0 if options["m"] == 0 else seed * 104729 % (options["m"] + 1)
    shape = options["shape"] if options["shape"] != "mixed" else SHAPES[seed % len(SHAPES)]
    return seed, n, m, shape


def described(options, n, m, shape):
    within = options["within"]
    return f"N={n}, M={m}, {shape}" + (f", subtask {within.name}" if within else "")


class Solvers:
    """Runs our own programs on an input in a folder of the work folder."""

    def __init__(self, found, work, within=None):
        self.found, self.work, self.within = found, work, within
        self.limits = Limits.of_wall(SOLVER_TIMEOUT)

    def run(self, command, folder, keep):
        return engine.run(command, folder, self.limits, solver_runs.TRUSTED, keep=keep, measured=False)

    def generate(self, seed, n, m, shape):
        command = [self.found["random_task"], str(seed), str(n), str(m), shape]
        if self.within is not None:
            command += self.within.generator_words()
        run = self.run(command, self.work, 64 << 20)
        if run.status != 0 or run.wall_exceeded:
            raise RuntimeError(f"the generator failed on seed {seed}")
        if self.within is not None:
            reason = self.within.check(run.stdout, f"the input of seed {seed}")
            if reason:
                raise RuntimeError(f"the generator's input of seed {seed} leaves subtask {self.within.name}: {reason}")
        return run.stdout

    def solve(self, name, data):
        """(status as a shell shows it, answer text or None, first bytes of its reports).
        The answer text is the output file's first bytes without line ends,
        compared as text: wider than the answer each program writes, so
        every verdict stays what it was."""
        run = solver_runs.run(name, self.found[name], data, self.limits, os.path.join(self.work, name),
                              keep=OUTPUT_EXCERPT)
        status = run.status if run.signal is None else 128 + run.signal
        reports = (run.stdout + run.stderr)[:OUTPUT_EXCERPT]
        if run.timed_out:
            reports = f"stopped after {SOLVER_TIMEOUT:g} s".encode()
        answer = None
        if run.written is not None:
            answer = run.written[:64].decode("latin-1").replace("\r", "").replace("\n", "")
        return status, answer or None, reports.decode("utf-8", "backslashreplace")

    def right_answer(self, data):
        """solution's answer as a number, or None when it does not answer the input."""
        status, answer, _ = self.solve("solution", data)
        if status != 0 or answer is None or not answer.isdigit():
            return None
        return int(answer)


def marked_count(data):
    """The initial count: the 1s among the marks (the generator puts them on line 2)."""
    lines = data.split(b"\n")
    return lines[1].count(b"1") if len(lines) > 1 else 0


def compare_solvers(solvers, data):
    """What is wrong with solution's and tambril's runs on data, or None."""
    s_status, s_answer, s_reports = solvers.solve("solution", data)
    t_status, t_answer, t_reports = solvers.solve("tambril", data)
    if s_status != 0 or s_answer is None:
        return f"solution failed (status {s_status}): {s_reports}"
    if t_status != 0 or t_answer is None:
        return f"tambril failed (status {t_status}): {t_reports.replace(chr(13), '')}"
    initial = marked_count(data)
    if s_answer != t_answer:
        try:
            known = int(s_answer) == initial and int(t_answer) < int(s_answer)
        except ValueError:
            known = False
        if not known:
            return f"solution answers {s_answer}, tambril answers {t_answer} (initial count {initial})"
    return None


def stress_solvers(options, solvers):
    progress = Count(PROG, options["runs"], "runs agree")
    with counted(progress):
        for run in range(options["runs"]):
            seed, n, m, shape = case_of(options, run)
            data = solvers.generate(seed, n, m, shape)
            problem = compare_solvers(solvers, data)
            if problem:
                keep = f"stress-failure-{seed}"
                write_kept(keep, "tambril.dat", data)
                end_line()
                sys.stderr.write(f"{PROG}: seed {seed} ({described(options, n, m, shape)}): {problem}\n"
                                 f"{PROG}: input kept in {keep}/tambril.dat\n")
                return 1
            progress.step()
    return 0


class counted:
    """An interrupt inside says how many runs had passed by then."""

    def __init__(self, progress):
        self.progress = progress

    def __enter__(self):
        return self

    def __exit__(self, kind, stop, traceback):
        if isinstance(stop, Interrupted) and stop.after is None:
            stop.after = f"{self.progress.done} of {self.progress.total} runs"
        return False


def write_kept(folder, name, data):
    """Writes a kept input into ./folder, through a new file renamed into
    place, whole even when a signal comes meanwhile."""
    with signals.held():
        os.makedirs(folder, exist_ok=True)
        fd, temporary = tempfile.mkstemp(prefix=f".{name}.", dir=folder)
        try:
            with os.fdopen(fd, "wb") as file:
                file.write(data)
            os.chmod(temporary, 0o644)
            os.replace(temporary, os.path.join(folder, name))
        except BaseException:
            os.unlink(temporary)
            raise


class Judge:
    """Whether the candidate fails an input the way it failed the first
    time; remembers every input it was asked about."""

    def __init__(self, solvers, candidate, limits, isolation, work):
        self.solvers, self.candidate, self.limits, self.isolation, self.work = solvers, candidate, limits, isolation, work
        self.seen = {}               # input's digest: (expected answer or None, outcome or None)
        self.candidate_runs = self.solution_runs = 0

    def judge(self, data):
        """(solution's answer, the candidate's outcome); (None, None) for an input solution rejects."""
        key = hashlib.sha256(data).digest()    # the inputs themselves could fill the memory
        if key not in self.seen:
            self.solution_runs += 1
            expected = self.solvers.right_answer(data)
            outcome = None
            if expected is not None:       # only a valid input counts
                self.candidate_runs += 1
                outcome = candidates.run(self.candidate, data, expected, self.limits, self.work, self.isolation)
            self.seen[key] = expected, outcome
        return self.seen[key]

    def fails_as(self, verdict, progress, within=None):
        """Whether a task still fails with verdict; under a subtask only one
        that meets it counts, asked before any program runs."""
        def fails(task):
            data = task.to_bytes()
            if within is not None and within.check(data, "a shrunk input") is not None:
                return False
            _, outcome = self.judge(data)
            kept = outcome is not None and outcome.verdict == verdict
            if kept:
                progress(task)
            return kept
        return fails


def stress_candidate(options, solvers, candidate, work, isolation):
    judge = Judge(solvers, candidate, options["limits"], isolation, work)
    progress = Count(PROG, options["runs"], "runs OK")
    with counted(progress):
        for run in range(options["runs"]):
            seed, n, m, shape = case_of(options, run)
            data = solvers.generate(seed, n, m, shape)
            expected, outcome = judge.judge(data)
            if expected is None:
                end_line()
                sys.stderr.write(f"{PROG}: seed {seed} ({described(options, n, m, shape)}): solution does not answer"
                                 " the generated input\n")
                return 1
            if outcome.verdict != Verdict.OK:
                end_line()
                sys.stderr.write(f"{PROG}: seed {seed} ({described(options, n, m, shape)}): {candidate.label}: "
                                 f"{verdict_text(outcome)}\n")
                return shrink_failure(seed, data, outcome, judge, solvers, candidate, options["within"])
            progress.step()
    return 0


def shrink_failure(seed, data, outcome, judge, solvers, candidate, within):
    """Shrinks the failing input, keeps both, prints the shrunk one and why."""
    keep = f"stress-failure-{seed}"
    write_kept(keep, "original.dat", data)
    original = parse(data)
    runs_before, solutions_before, started = judge.candidate_runs, judge.solution_runs, time.monotonic()

    display = Progress(PROG)

    def progress(task):
        display.show(f"shrinking: {task.summary()} after {judge.candidate_runs - runs_before} candidate runs")

    inside = f" inside subtask {within.name}" if within else ""
    sys.stderr.write(f"{PROG}: shrinking {original.summary()}: keeping what still gives {outcome.verdict}{inside}\n")
    shrunk = shrink(original, judge.fails_as(outcome.verdict, progress, within),
                    WITH_COMPONENTS if within else REMOVALS)
    shrunk_data = shrunk.to_bytes()
    write_kept(keep, "shrunk.dat", shrunk_data)
    expected, final = judge.judge(shrunk_data)
    display.end()
    sys.stderr.write(f"{PROG}: shrunk to {shrunk.summary()} in {judge.candidate_runs - runs_before} candidate"
                     f" runs ({judge.solution_runs - solutions_before} of solution), {time.monotonic() - started:.1f} s\n"
                     f"{PROG}: inputs kept in {keep}/original.dat and {keep}/shrunk.dat\n")
    shrunk_path = f"{keep}/shrunk.dat"
    out = sys.stdout
    out.write(f"shrunk input ({shrunk_path}):\n")
    out.write(shrunk_data.decode("ascii"))
    out.write(f"\nsolution answers {expected}\n{candidate.label}: {verdict_text(final)}\n")
    out.write(f"\n{plan_line(seed, shrunk_path, within)}")
    out.write(f"\ntambril-explain {shrunk_path}:\n")
    out.flush()
    explain_run = solvers.run([solvers.found["explain"], shrunk_path], os.getcwd(), 1 << 20)
    if explain_run.status in (0, 1):
        account = explain_run.stdout.decode("utf-8", "backslashreplace")
    else:
        why = explain_run.start_error or ("stopped after its time limit" if explain_run.wall_exceeded else
                                          f"status {explain_run.status}, signal {explain_run.signal}")
        account = f"(tambril-explain did not explain it: {why})\n"
    out.write(account)
    out.flush()
    write_failure_page(keep, shrunk_data, expected, candidate.label, verdict_text(final), account, solvers)
    return 1


def plan_line(seed, shrunk_path, within):
    """What to add to a plan to make the shrunk input one of its tests: the
    line alone on a line of its own, with a line before it saying so. A
    plan's words part at white space and its comments start at '#', so a
    path with either cannot be written there."""
    path = os.path.abspath(shrunk_path)
    if any(c.isspace() or c == "#" for c in path):
        return f"no plan line for it: its path {shown(path)} holds white space or '#', which a plan cannot\n"
    line = f"stress-{seed} file={path}" + (f" for={within.name}" if within else "")
    return f"the plan line that makes it a test:\n{line}\n"


def write_failure_page(keep, shrunk_data, expected, label, verdict, account, solvers):
    """The shrunk input drawn step by step with both answers and the account,
    as keep/shrunk.html; standard error says where."""
    shrunk_path = f"{keep}/shrunk.dat"
    run = solvers.run(drawing.command(solvers.found["explain"], shrunk_path), os.getcwd(), drawing.DRAWING_LIMIT)
    svg, why = drawing.read_drawing(run)
    page = failure_page.render(shrunk_path, shrunk_data.decode("ascii"), expected, label, verdict, svg, why, account)
    try:
        write_kept(keep, "shrunk.html", page.encode("utf-8"))
    except OSError as error:
        sys.stderr.write(f"{PROG}: cannot write {keep}/shrunk.html: {error.strerror}\n")
        return
    sys.stderr.write(f"{PROG}: the shrunk input drawn step by step in {keep}/shrunk.html\n")


def main(argv):
    return signals.run(PROG, stress, argv)


def stress(argv):
    for stream in (sys.stdout, sys.stderr):
        stream.reconfigure(errors="backslashreplace")
    work = isolation = None
    try:
        try:
            options = parse_arguments(argv)
            names = ("solution", "explain", "random_task") if options["candidate"] else \
                ("solution", "tambril", "random_task")
            if options["within"]:
                names += ("input_validator",)
            found = programs.locate(names, options["build"])
            if options["within"]:
                options["within"].validator = found["input_validator"]
            with signals.held():
                work = tempfile.mkdtemp(prefix="stress.", dir=os.environ.get("TMPDIR") or None)
            candidate = None
            if options["candidate"]:
                with signals.held():
                    isolation = Isolation(options["sandbox"], options["build"], work)
                candidate = candidates.prepare(options["candidate"], shown(options["candidate"]), None, work,
                                               isolation)
                if candidate.command is None:
                    raise Usage(f"{shown(options['candidate'])} does not compile:\n{candidate.build_error.rstrip()}")
        except Usage as reason:
            sys.stderr.write(f"{PROG}: {reason}\n{usage_line()}\n")
            return 2
        solvers = Solvers(found, work, options["within"])
        try:
            if candidate is None:
                return stress_solvers(options, solvers)
            return stress_candidate(options, solvers, candidate, work, isolation)
        except (RuntimeError, Failure) as problem:
            signals.check()        # a sandbox or a generator killed by the stop is no failure
            end_line()
            sys.stderr.write(f"{PROG}: {problem}\n")
            return 1
        except OSError as error:       # the failing input cannot be kept in the current folder
            signals.check()
            end_line()
            sys.stderr.write(f"{PROG}: cannot write {shown(error.filename or '.')}: {error.strerror}\n")
            return 1
    finally:
        with signals.cleaning():
            if isolation:
                isolation.close()
            if work:
                candidates.remove_folder(work)
