#!/usr/bin/env python3
"""Holds every manual page's OPTIONS and EXIT STATUS sections to its tool:
the options a page lists are those the tool takes, and the statuses it lists
are those the tool exits with.

Options: a setter's Python tool is started with its parser stopped as the
command line is parsed, which then tells its option strings (-h, the short
form of --help, is in no page); tambril-explain's and tambril-gen's are those
their --help names, each of which the program must not take for an unknown
option. solution and tambril take none and have no OPTIONS section.

Statuses: every tool is run into each status it exits with, on small inputs
(a fake build directory stands in where only a failing helper program gets
there at once). A Python tool's signal statuses come from each handled
signal sent to itself as it parses its command line; a signal that kills it
is no status of its own. The C++ tools' named status constants in their
main.cpp are those statuses too. tambril's page gives its status as the
run-time error number modulo 256: each run's status is that of the error it
reports, and is on the page.

    check_manual_sections.py BUILD_DIR SOURCE_DIR
"""

import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile

# No bytecode cache: the tests leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_manuals import OPTION, manual_text  # noqa: E402

PYTHON_TOOLS = {
    # command: its folder under tools/workbench/
    "check-tests": "check_tests",
    "stress": "stress",
    "make-set": "make_set",
    "package": "package",
}
SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)

# Started as python3 -c DRIVER TOOLS_DIR MODULE MODE [SIGNAL] ARGUMENTS...:
# the tool's main with its parser's parse replaced. MODE options prints the
# parser's option strings; MODE signal sends the signal to itself first. The
# signals are set as a terminal's shell leaves them, whatever this test
# inherits (a job started with & ignores SIGINT).
DRIVER = r"""
import json, os, signal, sys
sys.dont_write_bytecode = True
signal.signal(signal.SIGINT, signal.default_int_handler)
for number in (signal.SIGTERM, signal.SIGHUP):
    signal.signal(number, signal.SIG_DFL)
tools, module, mode = sys.argv[1:4]
sys.path.insert(0, tools)
import importlib
from workbench import command_line
cli = importlib.import_module(f"workbench.{module}.cli")
parse = command_line.Parser.parse
if mode == "options":
    def stopped(self, argv):
        sys.stdout.write(json.dumps(sorted(self._option_string_actions)))
        sys.stdout.flush()
        os._exit(0)
    command_line.Parser.parse = stopped
    arguments = sys.argv[4:]
else:
    number = int(sys.argv[4])
    def signalled(self, argv):
        os.kill(os.getpid(), number)
        return parse(self, argv)
    command_line.Parser.parse = signalled
    arguments = sys.argv[5:]
sys.exit(cli.main(arguments))
"""

problems = []


def fail(message):
    problems.append(message)


def sections(page):
    """{name: its lines} of the page's .SH sections, escapes undone."""
    found, name = {}, None
    for line in manual_text(page).splitlines():
        if line.startswith(".SH "):
            name = line[4:].strip().strip('"')
            found[name] = []
        elif name is not None:
            found[name].append(line)
    return found


def tags(lines):
    """The tag line of each .TP entry."""
    return [lines[index + 1] for index, line in enumerate(lines[:-1]) if line.strip() == ".TP"]


def listed_options(lines):
    return {option for tag in tags(lines) for option in OPTION.findall(tag)}


def listed_statuses(lines):
    """The statuses of the entries: numbers, and a signal that ends the
    program as -its number, as subprocess reports it."""
    statuses = set()
    for tag in tags(lines):
        numbers = re.fullmatch(r"\.B ([0-9]+(?:, *[0-9]+)*)", tag.strip())
        death = re.search(r"\bSIG([A-Z]+)\b", tag)
        if numbers:
            statuses |= {int(n) for n in numbers.group(1).split(",")}
        elif death:
            statuses.add(-signal.Signals["SIG" + death.group(1)])
        else:
            fail(f"an EXIT STATUS entry that names no status: {tag!r}")
    return statuses


def run(command, cwd, stdout=subprocess.PIPE, timeout=300):
    return subprocess.run([str(part) for part in command], cwd=cwd, stdin=subprocess.DEVNULL, stdout=stdout,
                          stderr=subprocess.PIPE, text=True, timeout=timeout)


def named_constants(main_cpp):
    """The values of the status constants at the top of a main.cpp."""
    return {int(value) for value in re.findall(r"^constexpr int k\w+ = ([0-9]+);", main_cpp.read_text(), re.M)}


def compare(tool, where, listed, actual):
    if listed != actual:
        fail(f"{tool}: {where} lists {sorted(listed)}, the tool's own are {sorted(actual)}")


class Work:
    """A scratch folder with what the runs need."""

    def __init__(self, build, source, root):
        self.build, self.source, self.root = build, source, pathlib.Path(root)
        self.example = source / "example" / "tambril.dat"
        self.count = 0
        self.made = None     # the set that make-set makes, which package packs

    def folder(self, name):
        self.count += 1
        path = self.root / f"{self.count}-{name}"
        path.mkdir()
        return path

    def fake_build(self, name, failing):
        """A build directory whose program at failing (a path under it)
        exits with failing's status at once; solution is the real one."""
        fake = self.folder(name)
        (fake / "solution").mkdir()
        (fake / "solution" / "solution").symlink_to(self.build / "solution" / "solution")
        path, status = failing
        (fake / path).parent.mkdir(parents=True, exist_ok=True)
        (fake / path).write_text(f"#!/bin/sh\nexit {status}\n")
        (fake / path).chmod(0o755)
        return fake


def python_tool_runs(work, tool):
    """(status, the run) of each run of the tool into one of its statuses."""
    command = [work.source / "tools" / tool]
    build = ["--build", work.build]
    cwd = work.folder(tool)
    if tool == "check-tests":
        good, bad = work.folder("good-set"), work.folder("bad-set")
        for folder, answer in ((good, "3\r\n"), (bad, "4\r\n")):
            shutil.copy(work.example, folder / "1.dat")
            (folder / "1.sol").write_bytes(answer.encode())
        cases = [(0, build + [good]), (1, build + [bad])]
    elif tool == "stress":
        zero = cwd / "zero.sh"                  # wrong wherever a vertex is marked
        zero.write_text("#!/bin/sh\necho 0\n")
        zero.chmod(0o755)
        cases = [(0, build + ["--runs", "3", "--n", "6", "--m", "8"]),
                 (1, build + ["--candidate", zero, "--no-sandbox", "--runs", "20", "--seed", "4"])]
    elif tool == "make-set":
        plan = cwd / "small.plan"
        plan.write_text("pair  path n=2 marks=end seed=1\nrepeated  rule_74 n=5 m=4 seed=1\n")
        fake = work.fake_build("no-generator", ("gen/tambril-gen", 1))
        work.made = cwd / "made"
        cases = [(0, build + [plan, work.made]), (1, ["--build", fake, plan, cwd / "not-made"])]
    else:
        made = work.made        # the set that make-set's run made
        fake = work.fake_build("refusing-validator", ("tools/input_validator", 43))
        cases = [(0, build + [made, cwd / "packages"]), (1, ["--build", fake, made, cwd / "not-packed"])]
    cases.append((2, ["--colour"]))
    results = []
    for expected, arguments in cases:
        done = run(command + arguments, cwd)
        if done.returncode != expected:
            fail(f"{tool} {' '.join(map(str, arguments))}: exit {done.returncode}, meant to be {expected}: "
                 f"{done.stderr.strip()[-300:]}")
        results.append(done.returncode)
    return set(results)


def python_driver(work, tool, mode, *arguments):
    return run([sys.executable, "-c", DRIVER, work.source / "tools", PYTHON_TOOLS[tool], mode, *arguments],
               work.folder(f"{tool}-{mode}"), timeout=120)


def check_python_tool(work, tool, page):
    found = sections(page)
    done = python_driver(work, tool, "options", "--help")
    if done.returncode != 0:
        fail(f"{tool}: its parser could not be read: exit {done.returncode}, {done.stderr.strip()[-300:]}")
    else:
        accepted = set(json.loads(done.stdout)) - {"-h"}
        compare(tool, f"{page.name}'s OPTIONS", listed_options(found.get("OPTIONS", [])), accepted)
    statuses = python_tool_runs(work, tool)
    for number in SIGNALS:
        done = python_driver(work, tool, "signal", str(int(number)), "--colour")
        if done.returncode > 0:
            statuses.add(done.returncode)
            if done.returncode != 128 + number:
                fail(f"{tool}: exit {done.returncode} on {signal.Signals(number).name}")
    compare(tool, f"{page.name}'s EXIT STATUS", listed_statuses(found.get("EXIT STATUS", [])), statuses)


def check_cpp_options(name, program, page, cwd):
    listed = listed_options(sections(page).get("OPTIONS", []))
    done = run([program, "--help"], cwd)
    # --help itself, which its usage line may leave out, is taken when it prints the text.
    named = set(OPTION.findall(done.stdout)) | ({"--help"} if done.returncode == 0 and done.stdout else set())
    compare(name, f"{page.name}'s OPTIONS", listed, named)
    # Each of them, given alone, is no unknown option (an unknown one is said so).
    for option in sorted(listed) + ["--no-such-option"]:
        said = run([program, option], cwd).stderr
        if ("unknown option " + option in said) != (option == "--no-such-option"):
            fail(f"{name} {option}: {said.strip()!r}")


def check_explain(work, page):
    program = work.build / "explain" / "tambril-explain"
    cwd = work.folder("explain")
    check_cpp_options("tambril-explain", program, page, cwd)
    rejected = cwd / "rejected.dat"
    rejected.write_text("0\n")
    statuses = set()
    for expected, arguments in ((0, [work.example]), (1, [rejected]), (2, [])):
        done = run([program, *arguments], cwd)
        if done.returncode != expected:
            fail(f"tambril-explain {' '.join(map(str, arguments))}: exit {done.returncode}, meant to be {expected}")
        statuses.add(done.returncode)
    listed = listed_statuses(sections(page).get("EXIT STATUS", []))
    compare("tambril-explain", f"{page.name}'s EXIT STATUS", listed, statuses)
    compare("tambril-explain", f"{page.name}'s EXIT STATUS", listed,
            named_constants(work.source / "explain" / "main.cpp"))


def check_gen(work, page):
    program = work.build / "gen" / "tambril-gen"
    cwd = work.folder("gen")
    check_cpp_options("tambril-gen", program, page, cwd)
    statuses = set()
    cases = [(0, ["path", "n=3"], subprocess.PIPE), (2, ["no_such_kind"], subprocess.PIPE)]
    if os.path.exists("/dev/full"):
        cases.append((1, ["path", "n=3"], "/dev/full"))
    for expected, arguments, out in cases:
        if out == "/dev/full":
            with open(out, "w") as full:
                done = run([program, *arguments], cwd, stdout=full)
        else:
            done = run([program, *arguments], cwd)
        if done.returncode != expected:
            fail(f"tambril-gen {' '.join(arguments)}: exit {done.returncode}, meant to be {expected}")
        statuses.add(done.returncode)
    listed = listed_statuses(sections(page).get("EXIT STATUS", []))
    constants = named_constants(work.source / "gen" / "main.cpp")
    compare("tambril-gen", f"{page.name}'s EXIT STATUS", listed, constants)
    if not os.path.exists("/dev/full"):
        statuses.add(1)         # nowhere to fail a write here; the constant stands for it
    compare("tambril-gen", f"{page.name}'s EXIT STATUS", listed, statuses)


def check_solution(work, page):
    found = sections(page)
    if "OPTIONS" in found:
        fail(f"{page.name} has an OPTIONS section: solution takes no arguments")
    program = work.build / "solution" / "solution"
    statuses = set()
    for expected, content in ((0, None), (1, "directory"), (-signal.SIGABRT, "0\n")):
        cwd = work.folder("solution")
        shutil.copy(work.example, cwd / "tambril.dat")
        if content == "directory":
            (cwd / "tambril.sol").mkdir()       # where the answer goes: it cannot be written
        elif content:
            (cwd / "tambril.dat").write_text(content)
        done = run([program], cwd)
        if done.returncode != expected:
            fail(f"solution on {content or 'the example'}: exit {done.returncode}, meant to be {expected}")
        statuses.add(done.returncode)
    compare("solution", f"{page.name}'s EXIT STATUS", listed_statuses(found.get("EXIT STATUS", [])), statuses)


def check_tambril(work, page):
    found = sections(page)
    if "OPTIONS" in found:
        fail(f"{page.name} has an OPTIONS section: tambril takes no arguments")
    text = " ".join(found.get("EXIT STATUS", []))
    errors = {int(n) for n in re.findall(r"^\.B ([0-9]+)$", "\n".join(found.get("DIAGNOSTICS", [])), re.M)}
    if not re.search(r"\.B 0\b", text) or "error number modulo 256" not in text or not errors:
        fail(f"{page.name}: its EXIT STATUS is no longer 0 or the error number modulo 256; read it anew")
        return
    listed = {0} | {number % 256 for number in errors}
    gen = work.build / "gen" / "tambril-gen"
    program = work.build / "tambril" / "tambril"
    for what in ("example", "no file", "error_106", "error_201_load", "answer folder"):
        cwd = work.folder("tambril")
        if what in ("example", "answer folder"):
            shutil.copy(work.example, cwd / "TAMBRIL.DAT")
            if what == "answer folder":
                (cwd / "TAMBRIL.SOL").mkdir()
        elif what != "no file":
            with open(cwd / "TAMBRIL.DAT", "w") as file:
                subprocess.run([gen, what, "n=10", "m=15"], stdout=file, check=True)
        done = run([program], cwd)
        reported = re.match(r"Runtime error ([0-9]+) at", done.stdout)
        own = int(reported.group(1)) % 256 if reported else 0
        if done.returncode != own or done.returncode not in listed:
            fail(f"tambril on {what}: exit {done.returncode}, its report {done.stdout[:40]!r}, "
                 f"{page.name} lists {sorted(listed)}")
        elif what != "example" and own == 0:
            fail(f"tambril on {what}: no run-time error")


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: check_manual_sections.py BUILD_DIR SOURCE_DIR")
    build = pathlib.Path(argv[1]).resolve()
    source = pathlib.Path(argv[2]).resolve()
    man = source / "man"
    pages = sorted(path.name for path in man.glob("*.1"))
    checked = ["solution.1", "tambril.1", "tambril-explain.1", "tambril-gen.1"] + \
        [f"tambril-{tool}.1" for tool in PYTHON_TOOLS]
    for page in sorted(set(pages) - set(checked)):
        fail(f"man/{page}: a page this test does not check")
    scratch = tempfile.mkdtemp(prefix="manual-sections.")
    try:
        work = Work(build, source, scratch)
        os.environ["TMPDIR"] = scratch
        check_solution(work, man / "solution.1")
        check_tambril(work, man / "tambril.1")
        check_explain(work, man / "tambril-explain.1")
        check_gen(work, man / "tambril-gen.1")
        for tool in PYTHON_TOOLS:      # make-set before package, which packs the set it made
            check_python_tool(work, tool, man / f"tambril-{tool}.1")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for problem in problems:
        print(f"FAIL {problem}")
    print(f"{len(checked)} manual pages' options and exit statuses against their tools: "
          f"{len(problems)} disagreements")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
