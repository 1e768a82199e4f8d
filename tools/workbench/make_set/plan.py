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
`_ + . -`, nothing else."""

import collections
import re

from ..errors import Usage

Test = collections.namedtuple("Test", "name arguments line")

NAME = re.compile(r"[A-Za-z0-9_-]{1,100}")
KIND = re.compile(r"[a-z][a-z0-9_]*")
ARGUMENT = re.compile(r"[a-z][a-z0-9_]*=[A-Za-z0-9_+.-]+")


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
    if not KIND.fullmatch(words[1]):
        return f"{words[1]!r} is not a generator kind (lower-case letters, digits and '_')"
    for argument in words[2:]:
        if not ARGUMENT.fullmatch(argument):
            return f"{argument!r} is not a NAME=VALUE argument"
    return None


def read_plan(path, text):
    """The tests of a plan, in its order; Usage naming every bad line."""
    tests, seen, problems = [], {}, []
    for number, line in enumerate(text.splitlines(), start=1):
        words = parse_line(line)
        if not words:
            continue
        problem = line_problem(words, seen)
        if problem:
            problems.append(f"{path}:{number}: {problem}")
            continue
        seen[words[0].lower()] = (number, words[0])
        tests.append(Test(words[0], words[1:], number))
    if problems:
        raise Usage("\n".join(problems))
    if not tests:
        raise Usage(f"{path}: the plan names no test")
    return tests


def check_kinds(path, tests, kinds):
    """Usage naming every line whose kind the generator does not have."""
    problems = [f"{path}:{test.line}: unknown generator kind {test.arguments[0]!r} (tambril-gen --list shows them)"
                for test in tests if test.arguments[0] not in kinds]
    if problems:
        raise Usage("\n".join(problems))

