"""A CMS task folder in CMS's italy_yaml layout, as cmsImportTask -L
italy_yaml reads it:

  task.yaml                  the names, limits, tests and scoring
  statement/statement.pdf    the statement (cms_statement, pdf)
  input/inputN.txt           test N's input: the sample as 0, then the set's
  output/outputN.txt         valid tests in the plan's order, and the answers

CMS names test N by its codename, N in three digits at least. The sample is
the one public test, in a subtask of its own worth 0 points (CMS numbers the
subtasks from 0, so it is subtask 0); each subtask of the set follows with
its points and its tests. Scored GroupMin: a subtask's points when every
one of its tests passes. Each subtask names its tests by a pattern of their
codenames, so one test can stand in several subtasks; CMS applies a pattern
with re.match, anchored at the start alone, so the end is anchored here.
CMS checks neither the points nor the tests of this form; set_subtasks
does. Submissions read standard input and write standard output, as in the
other packages, and CMS's own white-space comparison takes the one number
(no checker of ours)."""

import re

from ..errors import Usage
from .problem_yaml import quoted

FOLDER = "cms"
# CMS keeps a task's name in a column that takes these characters alone; a
# length limit is ours, as for the other packages' short names.
TASK_NAME = re.compile(r"[A-Za-z0-9_-]{1,64}")
SAMPLE_POINTS = 0


def check_task_name(value):
    if not TASK_NAME.fullmatch(value):
        raise Usage(f"--short-name {value!r}: CMS names a task in 1 to 64 letters a-z or A-Z, digits, '_' and '-'")
    return value


def check_title(metadata):
    """CMS warns about a title equal to the name: it takes one for a slip."""
    if metadata.name == metadata.short_name:
        raise Usage(f"--name {metadata.name!r}: CMS wants a title that differs from the task's name "
                    "(--short-name); give another --name or --short-name")


def codename(index):
    return f"{index:03d}"


def pattern(codenames):
    """A regular expression that matches exactly these codenames."""
    return "^(?:" + "|".join(codenames) + ")$"


def subtask_rows(groups, numbers):
    """(points, codenames) of each subtask as CMS scores them, the sample's
    first; numbers: each test's number by its name."""
    rows = [(SAMPLE_POINTS, [codename(0)])]
    for group in groups:
        rows.append((group.points, [codename(numbers[test.name]) for test in group.tests]))
    return rows


def task_yaml(metadata, count, rows):
    lines = [
        f"name: {quoted(metadata.short_name)}",
        f"title: {quoted(metadata.name)}",
        f"time_limit: {metadata.time_limit}.0",     # seconds
        f"memory_limit: {metadata.memory_limit}",   # MiB
        f"n_input: {count}",
        'infile: ""',                               # empty names: standard input and output
        'outfile: ""',
        # Without it CMS files the PDF as the Italian statement.
        'primary_language: "en"',
        'token_mode: "disabled"',
        'public_testcases: "0"',
        'score_type: "GroupMin"',
        "score_type_parameters:",
    ]
    lines += [f"- [{points}, {quoted(pattern(codenames))}]" for points, codenames in rows]
    return ("\n".join(lines) + "\n").encode("utf-8")


def task_files(metadata, sample_case, secret, groups, statement_pdf):
    """{path within the task folder: bytes}. sample_case: (input, answer
    digits); secret: the valid tests with their canonical inputs."""
    files = {
        "statement/statement.pdf": statement_pdf,
        "input/input0.txt": sample_case[0],
        "output/output0.txt": sample_case[1] + b"\n",
    }
    numbers = {}
    for number, test in enumerate(secret, start=1):
        files[f"input/input{number}.txt"] = test.data
        files[f"output/output{number}.txt"] = test.answer + b"\n"
        numbers[test.name] = number
    files["task.yaml"] = task_yaml(metadata, len(secret) + 1, subtask_rows(groups, numbers))
    return files
