"""The command line every tool shares: an argparse parser that says what is
wrong in the tools' own words (one line, exit status 2, through Usage), whose
--help prints the tool's own text, and the options that several tools take,
each defined here once.

A value is taken as --opt=value or as --opt value. The words after the
options (PLAN, PATH...) are what the parser leaves; one that starts with "-"
is an unknown option unless it follows "--"."""

import argparse
import functools
import os
import re
import sys

from .errors import Usage
from .limits import memory_limit, time_limit


class Parser(argparse.ArgumentParser):
    """argparse with the tools' messages: every refusal raises Usage with
    the reason alone (the tool adds its name); argparse's own wording never
    reaches the user. --help prints head, then each option's help (its lines
    as they stand in the tool's text, in the order the options are defined),
    then tail; unknown is how an unknown option is said, with {option} in it;
    without takes_words, every word that is no option or its value is an
    unknown option."""

    def __init__(self, prog, head, tail, unknown="unknown option {option} (see --help)", takes_words=True):
        super().__init__(prog=prog, add_help=False, allow_abbrev=False, exit_on_error=False)
        self.head, self.tail, self.unknown, self.takes_words = head, tail, unknown, takes_words
        self.valued, self.flags = set(), set()     # option strings that take a value, and those that take none
        self.add_argument("-h", "--help", action=PrintHelp, nargs=0)

    def format_help(self):
        options = "\n".join(action.help for action in self._actions if action.help)
        return self.head + options + self.tail + "\n"

    def error(self, message):      # argparse's only way to usage text and exit, but for --help
        raise Usage(message)

    def add_argument(self, *names, **settings):
        action = super().add_argument(*names, **settings)
        (self.valued if action.nargs is None else self.flags).update(action.option_strings)
        return action

    def parse(self, argv):
        """(the options as a namespace, the words that are not options).
        Each thing wrong is refused in the order of the words, the first one
        said; a value follows its option whatever it starts with (--build -x
        names the folder -x), as argparse takes --build=-x."""
        words, after_dashes, unknown = [], False, None
        arguments = list(argv)
        while arguments:
            word = arguments.pop(0)
            if word in self.valued and arguments and not after_dashes:
                word = f"{word}={arguments.pop(0)}"
            elif word == "--" and self.takes_words and not after_dashes:
                after_dashes = True
            elif self.takes_words and (after_dashes or word == "-" or not word.startswith("-")):
                pass
            elif word not in self.flags and word.partition("=")[0] not in self.valued and unknown is None:
                unknown = len(words)
            words.append(word)
        try:
            if unknown is not None:
                self.parse_known_args(words[:unknown])     # a refusal before it comes first
                raise Usage(self.unknown.format(option=words[unknown]))
            options, rest = self.parse_known_args(words)
        except argparse.ArgumentError as error:
            raise Usage(self.reason(error)) from None
        if "--" in rest:
            rest.remove("--")
        return options, rest

    def reason(self, error):
        name, message = error.argument_name, error.message
        if message == "expected one argument":
            return f"{name} needs a value"
        explicit = re.fullmatch(r"ignored explicit argument '(.*)'", message, re.S)
        if explicit:       # --flag=value: a flag takes none, so no such option
            return self.unknown.format(option=f"{name}={explicit.group(1)}")
        return f"{name}: {message}" if name else message


class PrintHelp(argparse.Action):
    def __call__(self, parser, namespace, values, option_string=None):
        try:
            sys.stdout.write(parser.format_help())
            sys.stdout.flush()
        except BrokenPipeError:     # the reader stopped early (| head)
            os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        sys.exit(0)


class Once(argparse.Action):
    """An option that may be given once only: a second time is refused."""

    def __call__(self, parser, namespace, values, option_string=None):
        if getattr(namespace, self.dest) is not None:
            raise Usage(f"{option_string} is given twice")
        setattr(namespace, self.dest, values)


def whole_number(option, low, high, digits=9):
    """A whole number from low to high, written in at most digits digits."""
    def check(text):
        if not re.fullmatch(f"[0-9]{{1,{digits}}}", text) or not low <= int(text) <= high:
            raise Usage(f"{option} must be a whole number from {low} to {high}")
        return int(text)
    return check


def named(option, what):
    """A value that may not be empty: a file name, a folder, a program."""
    def check(text):
        if not text:
            raise Usage(f"{option} needs {what}")
        return text
    return check


# The options several tools take; each tool says in help what the option
# does there, in the lines of its --help. A check's Usage is not one of the
# errors argparse rewords, so its message stands.

def add_build(parser, help, action="store"):
    parser.add_argument("--build", action=action, default=None, help=help)


def add_jobs(parser, default, help, digits=9):
    parser.add_argument("--jobs", type=whole_number("--jobs", 1, 256, digits), default=default, help=help)


def add_time_limit(parser, default, help):
    parser.add_argument("--time-limit", type=functools.partial(time_limit, "--time-limit"), default=default, help=help)


def add_memory_limit(parser, default, help):
    parser.add_argument("--memory-limit", type=functools.partial(memory_limit, "--memory-limit"), default=default,
                        help=help)


def add_no_sandbox(parser, help):
    parser.add_argument("--no-sandbox", dest="sandbox", action="store_false", help=help)


def add_file(parser, option, help):
    """An option naming a file the tool writes (--json, --html)."""
    parser.add_argument(option, type=named(option, "a file name"), default=None, help=help)
