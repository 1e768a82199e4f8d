"""The command line: options, refusals before anything is made, then both
packages and the zip made in memory, every input checked by the validator,
and written into OUTDIR whole."""

import shutil
import sys

from .. import command_line, programs as lookup
from ..errors import Failure, Usage
from ..names import shown
from . import archive, cms_statement, cms_task, data, made_set, metadata, pdf, pictures, sample, sample_figure
from . import scoring_package, set_subtasks, shipped, statement, submissions
from ..testset import validator
from ..testset.canonical import NotATask, canonical
from ..outdir import check_target
from .input_visualizer import RUN_PATH
from .outdir import MARK, write_packages
from .problem_yaml import CURRENT, LEGACY

PROG = "package"

HEAD = """

Makes, from SET, a test set that make-set made, contest problem packages in
OUTDIR; those of the Kattis package format by default (--format kattis):

  OUTDIR/2025-09/NAME/     the package format's version 2025-09 (BAPCtools)
  OUTDIR/legacy/NAME/      its legacy version (verifyproblem, Kattis)
  OUTDIR/legacy/NAME.zip   the legacy one zipped as DOMjudge imports it, with
                           the statement as problem.html too

and with --format cms (or all, both kinds) a CMS task folder:

  OUTDIR/cms/NAME/         task.yaml, statement/statement.pdf (by pdflatex),
                           input/ and output/: the sample as test 0, public,
                           in a subtask of its own worth 0 points, then SET's
                           valid tests in the plan's order; scored by
                           subtask (GroupMin) as SET's subtasks.json says,
                           or one subtask of every test worth 100

NAME is the short name. Each holds problem.yaml, the statement in LaTeX,
data/sample (the project's example), data/secret (SET's valid inputs in the
one layout the validator accepts, with their answers, numbered in the plan's
order), input_validators/ (one C++ validator: exit 42 valid, 43 invalid) and
submissions/ by verdict folder; the 2025-09 one also data/invalid_input
(SET's invalid inputs) and input_visualizer/. Each sample and secret case of
up to 40 vertices has its picture NAME.svg beside NAME.in (the graph with its
marks, drawn by tambril-explain; none without Graphviz), and the example's is
in problem.html. OUTDIR must be new, empty, or made by this command before
(its content is replaced).

A SET made from a plan with subtasks (it holds subtasks.json) makes scoring
problems: each subtask a test group data/secret/SUBTASK with its points and
its validator flags (legacy: testdata.yaml in data/, sample/, secret/ and each
group; 2025-09: test_group.yaml with max_score and input_validator_args), the
sample a group worth nothing. A test of several subtasks is stored in the
first and linked from the others by relative symbolic links in both folders;
the zip holds real copies, so it is no longer the legacy folder zipped. The
partial solutions (partially_accepted/) are judged on the set's tests: each
must get the score its @EXPECTED_SCORE@ states (kept in its source), else it
is left out with a note. The other wrong submissions are judged too: one
that passes a subtask whole is, to verifyproblem, accepted in part, and the
legacy folder (not the zip) has it in partially_accepted/. Legacy
keeps them in partially_accepted/; 2025-09 puts each in wrong_answer/,
time_limit_exceeded/ (by how it loses points) or rejected/ (run-time errors
or several ways), with its score and use_for_time_limit: false in
submissions/submissions.yaml. 2025-09's data/invalid_input/SUBTASK holds the
first test outside each subtask with flags, under those flags. Every format
here holds subtasks.

"""
TAIL = """

Exit status 0 when the packages are made; 1 when something fails while
making them (an input the validator refuses, an invalid one it accepts,
solution failing on the example, tambril-explain drawing no picture of a
small case) or they cannot be written; 2 on bad usage, a SET that is not a
made set (its subtasks.json included, for a CMS task), a value the formats
cannot hold, or no pdflatex for a CMS task, before
anything is written. OUTDIR is left as it was unless the status is 0."""

# (option, the key metadata.py reads its text under, its lines of --help);
# --build's come with where the programs are found.
OPTIONS = (
    ("--format", "format", "  --format F           kattis (the default), cms, or all: both"),
    ("--submissions", "submissions", "  --submissions DIR    the judges' solutions, in accepted/, wrong_answer/,\n"
                                     "                       time_limit_exceeded/, run_time_error/ and\n"
                                     "                       memory_limit_exceeded/ (packed as run_time_error/),\n"
                                     "                       partially_accepted/ for a SET with subtasks\n"
                                     "                       (default: the project's own); Kattis packages only"),
    ("--time-limit", "time_limit", "  --time-limit S       seconds a run, a whole number from 1 to 60 (default 2,\n"
                                   "                       check-tests' own); in problem.yaml of 2025-09 and in\n"
                                   "                       legacy's .timelimit (verifyproblem derives its own)"),
    ("--memory-limit", "memory_limit", "  --memory-limit MIB   from 16 to 65536 (default 256, check-tests' own)"),
    ("--name", "name", "  --name TEXT          the problem's name and title (default Tambril)"),
    ("--short-name", "short_name", "  --short-name NAME    the packages' folder name, a-z and 0-9 (default tambril);\n"
                                   "                       the uuid is made from it, the same on every run; the\n"
                                   "                       CMS task's name, which may hold A-Z, '_' and '-' too"),
    ("--license", "license", "  --license L          public domain, cc0, cc by, cc by-sa, educational or\n"
                             "                       permission (default cc by)"),
    ("--rights-owner", "rights_owner",
     "  --rights-owner TEXT  (default the tambril-solvers authors; none for public domain)"),
    ("--source", "source", "  --source TEXT        (default tambril-solvers)"),
)


# Each --format: the kinds of package it makes.
KATTIS, CMS = "kattis", "cms"
FORMATS = {KATTIS: (KATTIS,), CMS: (CMS,), "all": (KATTIS, CMS)}


def chosen_formats(options):
    value = options.get("format", KATTIS)
    if value not in FORMATS:
        raise Usage(f"--format {value!r}: one of " + ", ".join(FORMATS) + " (see --help)")
    if value == CMS and "submissions" in options:
        raise Usage("--submissions: a CMS task holds no submissions; they go into the Kattis packages "
                    "(--format kattis or all)")
    return FORMATS[value]


def command_name():
    return "tambril-package" if lookup.is_installed() else "tools/package"


def parse_arguments(argv):
    """The options' texts by key (metadata.py reads them; each may be given
    once), the set and the output folder."""
    build_default = "(default: the installed ones)" if lookup.is_installed() else "(default: build)"
    usage = f"usage: {command_name()} [--build DIR] [--submissions DIR] [OPTION VALUE ...] SET OUTDIR"
    parser = command_line.Parser(PROG, usage + HEAD, TAIL)
    command_line.add_build(parser, "  --build DIR          the build directory holding solution/solution,\n"
                                   "                       explain/tambril-explain and tools/input_validator\n"
                                   f"                       {build_default}",
                           action=command_line.Once)
    for option, key, help in OPTIONS:
        parser.add_argument(option, dest=key, action=command_line.Once, default=None, help=help)
    command_line.add_no_sandbox(parser, "  --no-sandbox         run the submissions judged for their points (a set\n"
                                        "                       with subtasks) without the bubblewrap sandbox,\n"
                                        "                       with your rights")
    namespace, positional = parser.parse(argv)
    if len(positional) != 2:
        raise Usage("name a made set and an output folder (see --help)")
    options = {key: value for key, value in vars(namespace).items() if value is not None}
    return options, positional[0], positional[1]


def canonical_tests(tests):
    """The valid tests with their inputs in the validator's layout."""
    result = []
    for test in tests:
        try:
            result.append(test._replace(data=canonical(test.data)))
        except NotATask as reason:
            raise Usage(f"{shown(test.path)} is not an input solution answers: {reason}")
    return result


def note_same_inputs(secret, notes):
    """verifyproblem warns about two secret cases with the same input: say so."""
    first = {}
    for test in secret:
        if test.data in first:
            notes.append(f"{shown(test.path)} is the same input as {shown(first[test.data].path)} "
                         "(in the canonical layout): verifyproblem warns about identical cases")
        else:
            first[test.data] = test


def package_files(version, info, sample_case, secret, invalid, judges, drawn):
    """{path within the package: bytes} of one version; drawn: the cases'
    pictures by path."""
    return {**scoring_package.common_files(version, info, scoring=False),
            **data.data_files(sample_case, secret, invalid, with_invalid=version == CURRENT), **judges, **drawn}


def main(argv):
    for stream in (sys.stdout, sys.stderr):
        stream.reconfigure(errors="backslashreplace")
    notes = []
    try:
        options, set_path, outdir = parse_arguments(argv)
        formats = chosen_formats(options)
        info = metadata.make_metadata({key: options.get(key) for key in metadata.DEFAULTS},
                                      metadata.check_short_name if KATTIS in formats else cms_task.check_task_name)
        if CMS in formats:
            cms_task.check_title(info)
            pdflatex = pdf.require()
        tests = made_set.read_made_set(set_path, notes)
        check_target(outdir, MARK, "tambril-package")
        found = scoring_package.set_subtasks(set_path)
        secret = canonical_tests([test for test in tests if test.answer is not None])
        invalid = [test for test in tests if test.answer is None]
        judges = {}
        if KATTIS in formats:
            note_same_inputs(secret, notes)
            judges = submissions.submission_files(options.get("submissions", shipped.submissions_path()), notes,
                                                  partial=found is not None)
        example_path = shipped.example_path()
        try:
            example = canonical(sample.read_example(example_path))
        except NotATask as reason:
            raise Usage(f"the example {shown(example_path)} is not a task input: {reason}")
        programs = lookup.locate(("solution", "input_validator"), options.get("build"))

        check = programs["input_validator"]
        validator.check_valid(check, example, f"the example {shown(example_path)}")
        for test in secret:
            validator.check_valid(check, test.data, f"{shown(test.path)} (in its canonical layout)")
        for test in invalid:
            validator.check_invalid(check, test.data, shown(test.path))
        sample_case = (example, sample.answer_of(example, programs["solution"], f"the example {shown(example_path)}"))
        sample_name = f"data/sample/01-{data.SAMPLE_NAME}"
        cases = {sample_name: example, **{f"data/secret/{name}": test.data for name, test in data.numbered(secret)}}
        drawn = {}
        if KATTIS in formats:   # a CMS task has no place for a case's picture
            drawn = pictures.picture_files(PROG, lambda: lookup.locate(("explain",), options.get("build"))["explain"],
                                           cases, notes)

        short = info.short_name
        files, links = {}, None
        if KATTIS in formats and found is not None:
            files, links = scoring_package.scoring_files(found, set_path, info, sample_case, secret, invalid, judges,
                                                         drawn, options, notes)
        elif KATTIS in formats:
            for version in (CURRENT, LEGACY):
                for path, content in package_files(version, info, sample_case, secret, invalid, judges, drawn).items():
                    files[f"{version}/{short}/{path}"] = content
            legacy = {path[len(f"{LEGACY}/{short}/"):]: content for path, content in files.items()
                      if path.startswith(f"{LEGACY}/{short}/")}
            # DOMjudge shows the statement only from a finished page at the zip's root.
            page = statement.statement_html(info, drawn.get(f"{sample_name}.svg"))
            files[f"{LEGACY}/{short}.zip"] = archive.zipped({**legacy, "problem.html": page})
        groups = ()
        if CMS in formats:
            groups = set_subtasks.groups(set_path, secret, check)
            drawing = sample_figure.figure(shutil.which(pictures.LAYOUT_PROGRAM), example, notes)
            statement_pdf = pdf.build(pdflatex, cms_statement.document(info, sample_case, groups, drawing),
                                      f"--name {info.name!r}")
            for path, content in cms_task.task_files(info, sample_case, secret, groups, statement_pdf).items():
                files[f"{cms_task.FOLDER}/{short}/{path}"] = content
        write_packages(outdir, files, executable={f"{CURRENT}/{short}/{RUN_PATH}"}, links=links)
    except Usage as reason:
        report_notes(notes)
        for line in str(reason).splitlines():
            sys.stderr.write(f"{PROG}: {line}\n")
        return 2
    except Failure as reason:
        report_notes(notes)
        for line in str(reason).splitlines():
            sys.stderr.write(f"{PROG}: {line}\n")
        return 1
    except KeyboardInterrupt:
        return 130
    report_notes(notes)
    places, figures = [], [(len(secret), "secret test")]
    if KATTIS in formats:
        places += [f"{CURRENT}/{short}/", f"{LEGACY}/{short}/", f"{LEGACY}/{short}.zip"]
        figures += [(len(invalid), "invalid input"), (len(judges), "submission"), (len(drawn), "picture")]
    if CMS in formats:
        places.append(f"{cms_task.FOLDER}/{short}/")
        figures.append((len(groups), "subtask"))
    made = " and ".join(filter(None, (", ".join(places[:-1]), places[-1])))
    if KATTIS in formats and found is not None:
        made += f", scoring: {len(found[0])} subtasks as test groups"
    counts = ", ".join(counted(number, what) for number, what in figures)
    print(f"{PROG}: made {short} in {outdir}: {made}; {counts}; time limit {info.time_limit} s, "
          f"memory {info.memory_limit} MiB")
    return 0


def counted(number, what):
    return f"{number} {what}" + ("" if number == 1 else "s")


def report_notes(notes):
    for note in notes:
        sys.stderr.write(f"{PROG}: note: {note}\n")
