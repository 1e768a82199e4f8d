"""The command line: options, refusals of bad usage before any solver runs,
and the order of a whole run (check, judge the candidates, table, candidates,
coverage, summary, files)."""

import argparse
import contextlib
import importlib
import os
import re
import sys

from ..report import candidate_text, limits_json, limits_text
from ..judge import declared_scores, expected_results, judging, limit_runs
from . import limit_options
from .. import command_line, signals
from ..testset.checking import PROG, check_all
from ..errors import Usage
from ..limits import DEFAULT_MEMORY_LIMIT, DEFAULT_TIME_LIMIT, SOLVERS_NEED_MIB, Limits
from ..testset.features import coverage, required_gaps
from ..report.coverage_text import print_coverage, print_subtasks
from ..testset import subtask_coverage
from ..report.drawings import collect as collect_drawings
from ..testset.inputs import collect_inputs
from ..report.json_report import document, write_json
from ..names import shown
from ..programs import is_installed, locate
from ..report.table import print_table, summarize, summary_line

# The usage line's command; the text after it is the same either way.
COMMAND = "tambril-check-tests" if is_installed() else "tools/check-tests"
USAGE = (f"usage: {COMMAND} [--build DIR] [--json FILE] [--html FILE] [--jobs N] [--timeout SECONDS]"
         " [--require-all] [--submissions DIR] [--candidate PROGRAM]... [--time-limit SECONDS]"
         " [--memory-limit MIB] [--no-sandbox] [--suggest-limits [--repeat N] [--time-factor X]"
         " [--time-round S] [--time-margin X] [--memory-factor X] [--memory-round MIB] [--memory-margin X]]"
         " PATH...")
HEAD = USAGE + """

Checks every input of a test set with both solvers and prints one row per input:
  file       the input
  solution   its answer, or line N: EXPR of the first input rule the file breaks
  expected   whether NAME.sol, NAME.ans or NAME.out beside the input holds that answer
  tambril    its answer, or error N (cause) of its run-time error stop
  agreement  agree, known difference (the answer is the initial count alone,
             which tambril does not count), one-line reading (a file laid out
             on one line, from which tambril reads N alone and answers 0), or
             DIFFER, which is a problem (the two known differences are not)
  answer at  the step at which the answer is first reached
  then the wall time and the peak memory of each solver's run (the memory as GNU
  time, /usr/bin/time, measures it; without it, "-" where it cannot be told),
  and the ids of the features the input has, as tambril-explain and the
  solvers' reports show them.

After the rows, the coverage: every feature (the limits valid inputs reach, the
structures, the answer's paths, tambril's loop, the rule each invalid input
breaks, tambril's errors) with the inputs that have it, and the gaps, the
features that no input has ("no invalid test breaks line 72"), and the
latest step at which an answer is first reached. A set that make-set made with
subtasks (its subtasks.json) then shows each subtask's tests, those at its
largest N and M, its latest answer and its gaps, the features of valid inputs
its tests lack among those its constraints allow (a forest is not asked for an
odd cycle), and each input's subtasks.
A summary line ends the report.

With --submissions or --candidate, candidate solutions are judged too: each
runs on every valid input (the inputs solution answers) in a scratch folder
holding the input as tambril.dat, with the same bytes on its standard input;
its answer is the tambril.sol it writes (any letter case), or else its
standard output, compared with solution's answer as one whole number. Each run
gets a verdict: OK, WRONG ANSWER, NO ANSWER, RUN-TIME ERROR (exit status or
signal), TIME LIMIT (over the CPU time limit, or still running at the wall
limit, 3 times it and 1 s more) or MEMORY LIMIT; a matrix of inputs by
candidates after the table shows each verdict, CPU time and peak memory, and
each candidate's line the inputs that caught it. CPU time is user and system
time of every process of the run, and the peak memory that of all of them,
as a memory control group measures them where check-tests may make one (as
root, or in a delegated group); elsewhere from the reaped processes, and the
memory limit is then an address-space limit, under which a failed allocation
may show as a RUN-TIME ERROR. Each candidate runs, and a C++ source is
compiled, in a bubblewrap (bwrap) sandbox that shows it nothing but its
input: the system's folders read-only, its own program, a fresh folder with
its input, a private /tmp, no network, a user of its own; everything it
starts ends with it. Where bwrap cannot start, check-tests refuses (status
2) unless --no-sandbox is given; the report says which isolation each run had.
A program is an executable, a script with a #! line, or one C++ source (.cpp,
.cc, .cxx), compiled once with -O2 by CXX, else c++, g++ or clang++ (CXXFLAGS
added). A submissions folder's programs must do what their folder says:
  accepted/             OK on every input
  wrong_answer/         a wrong answer on at least one input, nothing worse
  time_limit_exceeded/  over the time limit on at least one input
  run_time_error/       a run-time error on at least one input
  memory_limit_exceeded/  over the memory limit on at least one input
  partially_accepted/   some of a set's points, not all (a set with subtasks)
An expectation that fails, or a source that does not compile, is a problem.
A source may state the verdicts it may get instead, in a comment as DOMjudge
reads it, "@EXPECTED_RESULTS@: WRONG-ANSWER, TIMELIMIT" (CORRECT, WRONG-ANSWER,
TIMELIMIT, RUN-ERROR, NO-OUTPUT, MEMORY-LIMIT, or ACCEPTED, WRONG_ANSWER,
TIME_LIMIT_EXCEEDED, RUN_TIME_ERROR, MEMORY_LIMIT_EXCEEDED): then each listed
verdict is fine on every input, some input must give a listed one other than
OK, and no other may appear, wherever the program is.

On a made set with subtasks (its subtasks.json) each candidate scores: a
subtask's points when it gets OK on every test of the subtask, else none;
the matrix ends in each subtask's points and the score. A source may declare
its score, "@EXPECTED_SCORE@: 30", or DIR/submissions.yaml, keyed by globs
over the names within DIR (partially_accepted/slow.cpp), a score (30 or
[LOW, HIGH]), permitted and required verdicts (AC, WA, TLE, RTE), and the
same per subtask under secret/NAME; any other score or verdict is a problem.

With --suggest-limits, instead of judging them all, the accepted candidates
run --repeat times on every valid input, and limits are proposed from them:
the slowest accepted CPU time times --time-factor, rounded up to a multiple
of --time-round; the largest accepted peak memory times --memory-factor,
rounded up to a multiple of --memory-round. Then the candidates of
time_limit_exceeded/ run once on every input under the time limit times
--time-margin, those of memory_limit_exceeded/ under the memory limit times
--memory-margin; each must go that far over its limit on some input, and
every accepted one stay under the limit divided by the margin. A candidate
between the two is "sensitive to the time (memory) limit"; one that never
goes over the limit at all is a problem. Those of partially_accepted/ run
as the too slow ones and must keep their declared score under the proposed
limits (sensitive when it does not hold at the limit / or * the margin).

  PATH            a folder (its .dat and .in files, any letter case) or one input file;
                  a set that make-set made is read whole, and the inputs of its invalid/
                  folder (with it or alone) are meant to be invalid: solution must refuse them
"""
TAIL = """

Exit status 0 when everything is in order, 1 when some row shows a problem or a
candidate fails its expectation or a limit of --suggest-limits is not met by
a candidate that must go over it (or, with --require-all, some feature
of valid inputs, or any with a made set's invalid inputs, has no input, or a
subtask has a gap: no test at its largest N or M, or none with a feature its
constraints allow), 2 on
bad usage (a missing or unreadable DIR or PROGRAM, a program that cannot be
run, a DIR with none of the five folders, a limit that is not a number above
0, a memory limit below what the solvers need, an unknown verdict in
@EXPECTED_RESULTS@, --suggest-limits without an accepted candidate, a made
set's malformed subtasks.json, a declared score that is not a sum of the
subtasks' points, a submissions.yaml that cannot be read), 128 + the
signal's number on SIGINT, SIGTERM or SIGHUP, once every program it started
has ended and its scratch folders are removed."""

def seconds(text):
    """--timeout's value: wall seconds above 0."""
    if not re.fullmatch(r"[0-9]{1,6}(\.[0-9]{1,3})?", text) or float(text) <= 0:
        raise Usage("--timeout must be a number of seconds above 0, such as 60 or 0.5")
    return text


class SuggestValue(argparse.Action):
    """A value of --suggest-limits, kept as given (limit_options.py reads them), in the order given."""

    def __call__(self, parser, namespace, values, option_string=None):
        namespace.suggest_values[option_string] = values


# The options of --suggest-limits in the order --help shows them, with their
# lines (the second of a pair shares the first one's).
SUGGEST_HELP = (
    ("--repeat", "  --repeat N      runs of each accepted candidate on each input (default 3)"),
    ("--time-factor", "  --time-factor X, --memory-factor X  the slowest accepted use times X (default 2)"),
    ("--memory-factor", None),
    ("--time-round", "  --time-round S  the time limit rounded up to a multiple of S seconds (default 0.1)"),
    ("--memory-round", "  --memory-round MIB  the memory limit rounded up to a multiple of MIB (default 8)"),
    ("--time-margin", "  --time-margin X, --memory-margin X  accepted runs under the limit / X, too\n"
                      "                  slow and too big ones over the limit * X (default 1.5)"),
    ("--memory-margin", None),
)


def parser():
    result = command_line.Parser(PROG, HEAD, TAIL)
    command_line.add_build(result, "  --build DIR     the build directory holding solution/solution, tambril/tambril and\n"
                                   "                  explain/tambril-explain (default: build in a checkout; an\n"
                                   "                  installed tambril-check-tests runs the installed programs)")
    command_line.add_file(result, "--json", "  --json FILE     also write the rows, the summary and the coverage as JSON into FILE")
    command_line.add_file(result, "--html", "  --html FILE     also write them as one self-contained HTML page into FILE")
    command_line.add_jobs(result, 1, "  --jobs N        check N inputs at a time (default 1; times are steadier with 1)")
    result.add_argument("--timeout", type=seconds, default=None,
                        help="  --timeout S     stop a solver that runs longer than S seconds of wall time\n"
                             "                  (default 60); without --time-limit, also the candidates' CPU\n"
                             "                  time limit (deprecated for them: use --time-limit)")
    result.add_argument("--require-all", action="store_true",
                        help="  --require-all   a gap among the features of valid inputs is a failure too (any\n"
                             "                  gap, when a made set's invalid inputs are checked)")
    result.add_argument("--submissions", type=command_line.named("--submissions", "a folder"),
                        action=command_line.Once, default=None,
                        help="  --submissions DIR  judge the programs in DIR's accepted/, wrong_answer/,\n"
                             "                  time_limit_exceeded/, run_time_error/ and memory_limit_exceeded/ folders")
    result.add_argument("--candidate", dest="candidates", type=command_line.named("--candidate", "a program"),
                        action="append", default=[],
                        help="  --candidate PROGRAM  judge one more program, with no expectation (repeatable)")
    command_line.add_time_limit(result, None,
                                "  --time-limit S  a candidate's CPU time limit a run, in seconds (default 2)")
    command_line.add_memory_limit(result, DEFAULT_MEMORY_LIMIT,
                                  "  --memory-limit MIB  a candidate's memory limit a run, in MiB (default 256; at\n"
                                  f"                  least the {SOLVERS_NEED_MIB} MiB that solution and tambril need)")
    command_line.add_no_sandbox(result,
                                "  --no-sandbox    run the candidates without the bubblewrap sandbox, with your rights")
    result.add_argument(limit_options.FLAG, dest="suggest_limits", action="store_true",
                        help="  --suggest-limits  propose a time and a memory limit from the accepted\n"
                             "                  candidates, and check the others against them (see above)")
    for option, help in SUGGEST_HELP:
        result.add_argument(option, action=SuggestValue, dest="suggest_values", help=help)
    result.set_defaults(suggest_values={})
    return result


def parse_arguments(argv):
    namespace, paths = parser().parse(argv)
    options = vars(namespace)
    if not paths:
        raise Usage("name at least one folder or input file (see --help)")
    timeout = options.pop("timeout")
    options["timeout_given"] = timeout is not None
    options["solver_limits"] = Limits.of_wall(timeout or "60")
    cpu = options["time_limit"]
    if cpu is None:
        cpu = options["solver_limits"].wall_seconds if options["timeout_given"] else DEFAULT_TIME_LIMIT
    options["limits"] = Limits(cpu, options["memory_limit"])
    options["suggest"] = limit_options.settings(options["suggest_limits"], options["suggest_values"])
    return options, paths


def deprecation(options, entries):
    """The one line that says --timeout no longer names the candidates' limit."""
    if entries and options["timeout_given"] and options["time_limit"] is None:
        sys.stderr.write(f"{PROG}: --timeout as the candidates' limit is deprecated: it is taken as "
                         f"--time-limit {options['solver_limits'].wall} (CPU time)\n")


def find_programs(build):
    """The solvers and the explainer: under build, or the installed ones (programs.py)."""
    return locate(("solution", "tambril", "explain"), build)


def check_output_target(option, path):
    """Refuses a file that cannot be written, before any solver runs."""
    if os.path.isdir(path):
        raise Usage(f"{option} {shown(path)} is a folder")
    folder = os.path.dirname(path) or "."
    if not os.path.isdir(folder):
        raise Usage(f"{option} {shown(path)}: no such folder {shown(folder)}")
    if not os.access(path if os.path.exists(path) else folder, os.W_OK):
        raise Usage(f"{option} {shown(path)} cannot be written")


def check_outputs(options):
    for option in ("json", "html"):
        if options[option]:
            check_output_target("--" + option, options[option])
    if options["json"] and options["html"] and \
            os.path.realpath(options["json"]) == os.path.realpath(options["html"]):
        raise Usage("--json and --html name the same file")
    if options["html"]:
        try:
            return importlib.import_module("..report.html_report", __package__)
        except Exception as error:  # noqa: BLE001 -- any fault of the page maker is a refusal
            raise Usage(f"--html: the page maker cannot be loaded ({type(error).__name__}: {error})")
    return None


def write_file(option, path, write):
    """Writes one output file; a failure is reported on standard error."""
    try:
        write()
        return True
    except OSError as error:
        sys.stderr.write(f"{PROG}: cannot write {shown(path)}: {error.strerror}\n")
    except Exception as error:  # noqa: BLE001 -- the report above is already out
        sys.stderr.write(f"{PROG}: {option} {shown(path)} not written: {type(error).__name__}: {error}\n")
    return False


def write_html(path, html_report, doc, drawings):
    page = html_report.render(doc, drawings)
    with open(path, "w", encoding="utf-8") as file:
        file.write(page)


def candidate_entries(options):
    """(path, label, expectation) of every candidate the options name."""
    entries = judging.find_submissions(options["submissions"]) if options["submissions"] is not None else []
    return entries + [(path, path, None) for path in options["candidates"]]


def print_report(rows, summary, covered, require_all, judged=None, limits=None, subtasks=None):
    try:
        print_table(rows, sys.stdout)
        if judged is not None:
            candidate_text.print_report(*judged, sys.stdout)
        if limits is not None:
            limits_text.print_report(*limits, sys.stdout)
        print_coverage(rows, covered, require_all, sys.stdout)
        if subtasks is not None:
            print_subtasks(rows, subtasks, require_all, sys.stdout)
        print(summary_line(summary))
        sys.stdout.flush()
    except BrokenPipeError:
        # The reader stopped early (| head): say nothing more.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())


def main(argv):
    return signals.run(PROG, check_tests, argv)


def check_tests(argv):
    for stream in (sys.stdout, sys.stderr):
        stream.reconfigure(errors="backslashreplace")
    try:
        options, paths = parse_arguments(argv)
        programs = find_programs(options["build"])
        html_report = check_outputs(options)
        inputs = collect_inputs(paths)
        options["subtasks"] = subtask_coverage.find(paths)
        entries = candidate_entries(options)
        options["stated"] = {os.path.abspath(path): expected_results.read(path) for path, _, _ in entries}
        options["declared"] = declared_scores.declarations(entries, options["submissions"], options["subtasks"])
        if options["suggest"]:
            limit_runs.check_accepted(entries, options["stated"])
    except Usage as reason:
        sys.stderr.write(f"{PROG}: {reason}\n")
        return 2
    deprecation(options, entries)
    try:
        workspace = judging.Workspace(options["sandbox"], options["build"]) if entries else contextlib.nullcontext()
        with workspace:
            return check_and_report(options, programs, html_report, inputs, entries, workspace)
    except Usage as reason:
        sys.stderr.write(f"{PROG}: {reason}\n")
        return 2


def check_and_report(options, programs, html_report, inputs, entries, workspace):
    try:
        prepared = (judging.prepare_all(entries, workspace.build, options["jobs"], workspace.isolation)
                    if entries else [])
    except Usage as reason:
        sys.stderr.write(f"{PROG}: {reason}\n")
        return 2
    rows = check_all(inputs, programs, options)
    judged = limits = None
    if options["suggest"]:
        limits = limit_runs.measure(inputs, rows, prepared, options["stated"], options, workspace)
    elif entries:
        judged = judging.judge(inputs, rows, prepared, options, workspace)
    summary, covered = summarize(rows), coverage(rows)
    subtasks = None if options["subtasks"] is None else subtask_coverage.coverage(options["subtasks"], rows)
    if judged is not None:
        summary.judging = judged[1]
    if limits is not None:
        summary.limits = limits_json.summary(limits[0])
    print_report(rows, summary, covered, options["require_all"],
                 None if judged is None else (judged[0], judged[2], options["limits"], workspace.isolation),
                 None if limits is None else (limits[0], limits[1]), subtasks)
    doc = document(rows, summary, covered, None if judged is None else judged[0])
    if subtasks is not None:
        doc["subtasks"] = subtasks
    if limits is not None:
        doc["limits"] = limits_json.document(limits[0])
    if options["json"] and not write_file("--json", options["json"], lambda: write_json(options["json"], doc)):
        return 2
    if options["html"] and not write_file("--html", options["html"],
                                          lambda: write_html(options["html"], html_report, doc,
                                                             collect_drawings(inputs, doc["inputs"], programs["explain"]))):
        return 2
    failed = (summary.problems or (summary.judging and summary.judging.expectations_failed)
              or (summary.limits or {}).get("failures")
              or (options["require_all"] and (required_gaps(covered) or subtask_coverage.subtask_gaps(subtasks))))
    return 1 if failed else 0
