#!/usr/bin/env python3
"""Checks that the manual pages, the --help texts and the guides tell the
same facts where they are most likely to drift apart:

- every option a tool's --help lists is in its manual page (when it has one)
  and in its guide, and every option of the manual page is in --help;
- the rules of solution, as its assertion table holds them (line and
  expression), are the ones that man/solution.1, doc/running.md and the
  Windows archives' readme list;
- tambril's run-time error numbers in man/tambril.1 are those of the table
  in doc/running.md.

    check_manuals.py BUILD_DIR SOURCE_DIR
"""

import os
import pathlib
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")


def manual_text(path):
    """A manual page's source with the escapes that hide plain text undone."""
    text = path.read_text(encoding="utf-8")
    text = re.sub(r"\\f[BIRP]|\\f\(\w\w|\\f\[\w*\]", "", text)
    return text.replace("\\-", "-").replace("\\e", "\\")


def tools(build, source):
    """(name, --help command, manual page, guide) of each tool with options.
    A tool that a build has not made yet is left out; one that the checkout
    holds is always checked."""
    listed = [
        ("tambril-explain", [build / "explain" / "tambril-explain", "--help"],
         source / "man" / "tambril-explain.1", source / "doc" / "setting-tests.md"),
    ]
    # The setters' tools of the source tree (check-tests, stress, make-set,
    # ...), each installed as tambril-NAME with a page of that name.
    for tool in sorted((source / "tools").iterdir()):
        if tool.is_file() and os.access(tool, os.X_OK) and "." not in tool.name:
            listed.append((tool.name, [tool, "--help"], source / "man" / f"tambril-{tool.name}.1",
                           source / "doc" / "setting-tests.md"))
    # Every other program of the build named tambril-* (tambril-gen and those
    # to come) is checked the same way, against its page when it has one.
    known = {name for name, *_ in listed} | {f"tambril-{name}" for name, *_ in listed}
    for root, dirs, files in os.walk(build):
        dirs[:] = sorted(d for d in dirs if d not in ("CMakeFiles", "Testing", "_deps"))
        for name in sorted(files):
            path = pathlib.Path(root) / name
            if name.startswith("tambril-") and "." not in name and name not in known \
                    and os.access(path, os.X_OK):
                known.add(name)
                listed.append((name, [path, "--help"], source / "man" / f"{name}.1",
                               source / "doc" / "setting-tests.md"))
    return listed


def check_options(build, source):
    problems = []
    for name, command, manual, guide in tools(build, source):
        run = subprocess.run([str(part) for part in command], capture_output=True, text=True, timeout=60)
        if run.returncode != 0 or not run.stdout.strip():
            problems.append(f"{name} --help: status {run.returncode}, standard output "
                            f"{run.stdout.strip()[:80]!r}, standard error {run.stderr.strip()[:120]!r}")
            continue
        # --help itself is how the text was asked for; usage lines leave it out.
        in_help = set(OPTION.findall(run.stdout)) - {"--help"}
        guide_text = guide.read_text(encoding="utf-8")
        for option in sorted(in_help):
            if option not in guide_text:
                problems.append(f"{name}: {option} is in --help but not in {guide.relative_to(source)}")
        if manual.exists():
            in_manual = set(OPTION.findall(manual_text(manual))) - {"--help"}
            for option in sorted(in_help - in_manual):
                problems.append(f"{name}: {option} is in --help but not in {manual.relative_to(source)}")
            for option in sorted(in_manual - in_help):
                problems.append(f"{name}: {option} is in {manual.relative_to(source)} but not in --help")
    return problems


def solution_rules(source):
    """(line, expression) of each row of solution's assertion table."""
    table = (source / "solution" / "assertion_table.h").read_text(encoding="utf-8")
    rows = re.findall(r'\{(\d+),\s*"((?:[^"\\]|\\.)*)"\}', table)
    return [(int(line), expression.replace('\\"', '"')) for line, expression in rows]


def check_rules(source):
    problems = []
    rules = solution_rules(source)
    if len(rules) < 10:
        return [f"solution/assertion_table.h: read {len(rules)} rows; this check no longer reads the table"]
    manual = manual_text(source / "man" / "solution.1")
    listed_in_manual = {int(line): expression.strip()
                        for line, expression in re.findall(r"^\.B (\d+) (.*)$", manual, re.MULTILINE)}
    guide = (source / "doc" / "running.md").read_text(encoding="utf-8")
    listed_in_guide = {int(line): expression.replace("\\|", "|")
                       for line, expression in re.findall(r"^\| (\d+) \| `([^`]*)` \|", guide, re.MULTILINE)}
    # The Windows archives' readme lists them as "  60 (n>=1)&&(n<=2000)   the vertex count".
    readme = (source / "packaging" / "windows" / "README.txt.in").read_text(encoding="utf-8")
    listed_in_readme = {}
    for line, rest in re.findall(r"^ +(\d\d) (\S.*)$", readme, re.MULTILINE):
        for _, expression in rules:
            if rest.startswith(expression) and (len(rest) == len(expression) or rest[len(expression)] == " "):
                listed_in_readme[int(line)] = expression
                break
        else:
            listed_in_readme[int(line)] = rest.split("  ")[0]
    table = dict(rules)
    for where, listed in (("man/solution.1", listed_in_manual), ("doc/running.md", listed_in_guide),
                          ("packaging/windows/README.txt.in", listed_in_readme)):
        for line, expression in rules:
            if listed.get(line) != expression:
                problems.append(f"{where}: rule {line} should read {expression!r}, "
                                f"not {listed.get(line)!r}")
        for line in sorted(set(listed) - set(table)):
            problems.append(f"{where}: lists a rule of line {line}, which solution does not have")
    return problems


def check_error_numbers(source):
    manual = manual_text(source / "man" / "tambril.1")
    diagnostics = manual.split(".SH DIAGNOSTICS", 1)[-1].split(".SH ", 1)[0]
    in_manual = {int(n) for n in re.findall(r"^\.B (\d+)$", diagnostics, re.MULTILINE)}
    guide = (source / "doc" / "running.md").read_text(encoding="utf-8")
    section = guide.split("### tambril", 1)[-1]
    in_guide = {int(n) for n in re.findall(r"^\| (\d+) \| ", section, re.MULTILINE)}
    if not in_manual or not in_guide:
        return ["tambril's error numbers not found in man/tambril.1 or doc/running.md: this check no longer reads them"]
    if in_manual != in_guide:
        return [f"tambril's error numbers: man/tambril.1 lists {sorted(in_manual)}, "
                f"doc/running.md {sorted(in_guide)}"]
    return []


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: check_manuals.py BUILD_DIR SOURCE_DIR")
    build = pathlib.Path(argv[1]).resolve()
    source = pathlib.Path(argv[2]).resolve()
    problems = check_options(build, source) + check_rules(source) + check_error_numbers(source)
    for problem in problems:
        print(f"FAIL {problem}")
    print(f"manual pages, --help and guides: {len(problems)} disagreements")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
