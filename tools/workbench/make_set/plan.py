"""A plan: one test a line, its name and then the arguments of a tambril-gen
call, as they would follow `tambril-gen` on a command line:

    # the largest inputs
    largest_1   m_max seed=1
    dense-path  long_transient n=2000 seed=3   # a comment may end a line too

Blank lines and everything from a `#` on are ignored. Names become file
names, so they are letters, digits, `_` and `-`, and no two of them differ
in letter case alone (they would be one file on a case-insensitive host).
The generator is never given an option or anything a shell would read: a
call is a kind and NAME=VALUE arguments, each value letters, digits and
`_ + . -`, nothing else.

Subtasks, for a contest that scores them, are lines of their own, anywhere
in the plan (so no test is named `subtask`):

    subtask NAME POINTS CONSTRAINT...
    subtask small      10  max_n=300
    subtask one-mark   10  max_marked=1
    subtask full       30                  # no constraint: the full limits

NAME is a lower-case letter, then up to 39 letters, digits, `_` or `-`;
POINTS a whole number from 1 to 100, the plan's summing to 100. Each
CONSTRAINT is one of the input validator's flags: max_n=N (1..2000),
max_m=M (0..200000), max_marked=K (0..2000), forest, bipartite, connected,
no_isolated; each at most once. A test belongs to every subtask whose
constraints it meets; `for=NAME` after its generator call (never passed to
tambril-gen, which has no argument of that name) says it is meant for that
subtask, and make-set refuses it if it does not meet it.

A test may also come from elsewhere than tambril-gen, by a NAME=VALUE word
in the kind's place (no kind has a `=`, so a line reads one way only):

    by-hand     file=inputs/star.dat              for=small
    own-1       run=gens/layered.py layers=4 seed=1

`file=PATH` is a hand-made input: its bytes are the test's input as they
are (a regular file of at most 64 MiB, checked before any test is made);
nothing but for= may follow it. `run=PATH` is a setter's own generator,
started with the arguments that follow, as written (NAME=VALUE, the
characters above, for= left out), one of them its seed=S, which the plan
must give; its standard output is the input. PATH is relative to the
plan's folder, or absolute: any characters but white space and `#`."""

import collections
import re

from ..errors import Usage

# file: the path of a hand-made input, as the plan writes it; run: that of a
# setter's generator, whose arguments are then `arguments` (else tambril-gen's).
Test = collections.namedtuple("Test", "name arguments line meant_for file run", defaults=(None, None))
Plan = collections.namedtuple("Plan", "tests subtasks")

NAME = re.compile(r"[A-Za-z0-9_-]{1,100}")
KIND = re.compile(r"[a-z][a-z0-9_]*")
ARGUMENT = re.compile(r"[a-z][a-z0-9_]*=[A-Za-z0-9_+.-]+")
SOURCES = ("file=", "run=")      # in the kind's place: where the input comes from instead


def parse_line(text):
    """The words of a plan line, comment and white space removed."""
    return text.split("#", 1)[0].split()


def line_problem(words, seen):
    """Why a line with these words cannot be a test, or None."""
    name = words[0]
    if not NAME.fullmatch(name):
        return f"test name {name!r} is not 1 to 100 letters, digits, '_' or '-'"
    if name.lower() in seen:
        line, first = seen[name.lower()]
        same = "" if first == name else f" as {first!r} (one file where letter case does not count)"
        return f"test name {name!r} is already used on line {line}{same}"
    if len(words) < 2:
        return f"test {name} names no generator kind"
    if words[1].startswith(SOURCES):
        problem = source_problem(name, words)
        if problem:
            return problem
    elif not KIND.fullmatch(words[1]):
        return f"{words[1]!r} is not a generator kind (lower-case letters, digits and '_')"
    for argument in words[2:]:
        if not ARGUMENT.fullmatch(argument):
            return f"{argument!r} is not a NAME=VALUE argument"
    meant = [argument for argument in words[2:] if argument.startswith("for=")]
    if len(set(meant)) < len(meant):
        return f"test {name} says {sorted(a for a in meant if meant.count(a) > 1)[0]} twice"
    return None


def source_problem(name, words):
    """Why a file= or run= line cannot be a test, or None (its for= words
    are checked as on any line)."""
    form, _, path = words[1].partition("=")
    if not path:
        return f"test {name}: {form}= names no {'file' if form == 'file' else 'program'}"
    rest = words[2:]
    if form == "file":
        extra = [word for word in rest if not word.startswith("for=")]
        if extra:
            return f"test {name} is the file {path}: {extra[0]!r} cannot follow it (only for=SUBTASK)"
        return None
    for argument in rest:
        if not ARGUMENT.fullmatch(argument):
            return f"{argument!r} is not a NAME=VALUE argument"
        if argument.startswith(SOURCES):
            return f"test {name} runs {path}: {argument!r} cannot be one of its arguments (a test has one source)"
    seeds = [argument for argument in rest if argument.startswith("seed=")]
    if not seeds:
        return f"test {name} runs {path} without seed=S: a generator of one's own is given its seed by the plan"
    if len(seeds) > 1:
        return f"test {name} gives {path} seed= twice"
    return None


def subtask_problems(tests, subtasks, named, lines):
    """Why the plan's subtasks cannot be, before anything is run, as (line,
    reason): a name twice, points that do not sum to 100 (when every subtask
    line could be read), a test meant for a subtask that no line
    names (named: the names of every subtask line)."""
    problems, seen = [], {}
    for subtask in subtasks:
        if subtask.name in seen:
            problems.append((subtask.line, f"subtask {subtask.name} is already named on line {seen[subtask.name]}"))
        seen.setdefault(subtask.name, subtask.line)
    total = sum(subtask.points for subtask in subtasks)
    if subtasks and len(subtasks) == lines and total != 100:
        lines = ", ".join(str(subtask.line) for subtask in subtasks)
        problems.append((subtasks[0].line, f"the subtasks' points (lines {lines}) sum to {total}, not 100"))
    for test in tests:
        problems += [(test.line, f"test {test.name} is meant for subtask {name}, which the plan does not name")
                     for name in test.meant_for if name not in named]
    return problems


def read_plan(path, text):
    """The tests and subtasks of a plan, in its order; Usage naming every bad
    line."""
    tests, subtasks, seen, problems, named, lines = [], [], {}, [], set(), 0
    for number, line in enumerate(text.splitlines(), start=1):
        words = parse_line(line)
        if not words:
            continue
        if words[0] == "subtask":
            named.update(words[1:2])
            lines += 1
            from ..testset import subtasks as subtask_lines   # a plan without subtasks never loads them
            subtask = subtask_lines.parse(words[1:], number)
            if isinstance(subtask, str):
                problems.append((number, subtask))
            else:
                subtasks.append(subtask)
            continue
        problem = line_problem(words, seen)
        if problem:
            problems.append((number, problem))
            continue
        seen[words[0].lower()] = (number, words[0])
        call = [word for word in words[1:] if not word.startswith("for=")]
        meant = tuple(word[len("for="):] for word in words[2:] if word.startswith("for="))
        if words[1].startswith("file="):
            tests.append(Test(words[0], [], number, meant, file=words[1][len("file="):]))
        elif words[1].startswith("run="):
            tests.append(Test(words[0], call[1:], number, meant, run=words[1][len("run="):]))
        else:
            tests.append(Test(words[0], call, number, meant))
    problems += subtask_problems(tests, subtasks, named, lines)
    if problems:
        raise Usage("\n".join(f"{path}:{line}: {problem}" for line, problem in sorted(problems, key=lambda p: p[0])))
    if not tests:
        raise Usage(f"{path}: the plan names no test")
    return Plan(tests, subtasks)


def check_kinds(path, tests, kinds, others=()):
    """Usage naming every line whose kind the generator does not have, and
    the others' lines too (line, the line's refusal), in the plan's order."""
    problems = [(test.line, f"{path}:{test.line}: unknown generator kind {test.arguments[0]!r} "
                            "(tambril-gen --list shows them)")
                for test in tests if test.file is None and test.run is None and test.arguments[0] not in kinds]
    problems += others
    if problems:
        raise Usage("\n".join(problem for _, problem in sorted(problems, key=lambda problem: problem[0])))

