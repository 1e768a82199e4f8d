#!/usr/bin/env python3
"""Runs every shell example that a guide marks as runnable and compares what
it prints with the output the guide shows after it.

    run_examples.py BUILD_DIR SOURCE_DIR [GUIDE...]

Each example runs with `bash -e` in a fresh scratch folder that holds links
`build` (to BUILD_DIR) and `tools` (to the source tree's tools/), with the
build's programs on PATH: solution, tambril, tambril-explain, every program
of the build named tambril-*, and each tool of tools/ as tambril-TOOL. Its
standard output and standard error together must match the text block after
it, where `...` within a line stands for any text and a line of `...` alone
for any number of lines; a carriage return before a line end is not
compared. doc/developing.md describes the
marking for the guides' writers.
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile

# No bytecode cache: the tests leave the source tree as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import markdown_blocks  # noqa: E402

TIMEOUT_SECONDS = 120
ELLIPSIS = "..."


def programs_of(build, source):
    """name -> path of the programs an example may call by name."""
    programs = {}
    for name, relative in (("solution", "solution/solution"),
                           ("tambril", "tambril/tambril"),
                           ("tambril-explain", "explain/tambril-explain")):
        if (build / relative).is_file():
            programs[name] = build / relative
    for root, dirs, files in os.walk(build):
        dirs[:] = sorted(d for d in dirs if d not in ("CMakeFiles", "Testing", "_deps"))
        for name in sorted(files):
            path = pathlib.Path(root) / name
            if name.startswith("tambril-") and name not in programs and os.access(path, os.X_OK) \
                    and path.is_file() and "." not in name:
                programs[name] = path
    # The setters' tools as their installed commands (tambril-check-tests,
    # ...): started from the source tree, they find the build through the
    # scratch folder's `build` link, as in a checkout.
    for tool in sorted((source / "tools").iterdir()):
        if tool.is_file() and os.access(tool, os.X_OK) and "." not in tool.name:
            programs.setdefault(f"tambril-{tool.name}", tool)
    missing = {"solution", "tambril", "tambril-explain"} - programs.keys()
    if missing:
        sys.exit(f"run_examples: {build} lacks {', '.join(sorted(missing))}")
    return programs


def line_pattern(expected_line):
    parts = expected_line.split(ELLIPSIS)
    return re.compile(".*".join(re.escape(part) for part in parts), re.DOTALL)


def output_matches(expected, actual):
    """Whether the actual lines match the expected ones, `...` lines standing
    for any number of lines."""
    patterns = [None if line.strip() == ELLIPSIS else line_pattern(line) for line in expected]
    memo = {}

    def match(e, a):
        key = (e, a)
        if key in memo:
            return memo[key]
        if e == len(patterns):
            result = a == len(actual)
        elif patterns[e] is None:
            result = any(match(e + 1, skip) for skip in range(a, len(actual) + 1))
        else:
            result = a < len(actual) and patterns[e].fullmatch(actual[a]) is not None and match(e + 1, a + 1)
        memo[key] = result
        return result

    return match(0, 0)


def output_lines(text):
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [line[:-1] if line.endswith("\r") else line for line in lines]


def expected_lines(lines):
    while lines and not lines[-1].strip():
        lines = lines[:-1]
    return lines


def run_example(example, programs, build, source, scratch_root):
    """None when the example runs as shown, else what went wrong."""
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="example-", dir=scratch_root))
    os.symlink(build, scratch / "build")
    os.symlink(source / "tools", scratch / "tools")
    bin_dir = pathlib.Path(tempfile.mkdtemp(prefix="bin-", dir=scratch_root))
    for name, path in programs.items():
        os.symlink(path, bin_dir / name)
    env = dict(os.environ)
    env["PATH"] = f"{bin_dir}{os.pathsep}{env.get('PATH', '/usr/bin:/bin')}"
    env["LC_ALL"] = "C"
    env["TMPDIR"] = str(scratch_root)
    try:
        run = subprocess.run(["bash", "-e", "-c", example.script], cwd=scratch, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return f"did not end within {TIMEOUT_SECONDS} s"
    printed = run.stdout.decode("utf-8", errors="replace")
    if run.returncode != 0:
        return f"ended with status {run.returncode}; it printed:\n{printed}"
    if example.expected is None:
        return None
    expected = expected_lines(example.expected)
    actual = output_lines(printed)
    if output_matches(expected, actual):
        return None
    return ("printed something else than the guide shows.\n--- shown\n" + "\n".join(expected)
            + "\n--- printed\n" + "\n".join(actual))


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: run_examples.py BUILD_DIR SOURCE_DIR [GUIDE...]")
    build = pathlib.Path(argv[1]).resolve()
    source = pathlib.Path(argv[2]).resolve()
    paths = [pathlib.Path(p) for p in argv[3:]] or markdown_blocks.guides(source)
    programs = programs_of(build, source)
    failures = 0
    count = 0
    with tempfile.TemporaryDirectory(prefix="docs-examples-") as scratch_root:
        for path in paths:
            try:
                examples = markdown_blocks.runnable_examples(path)
            except markdown_blocks.MarkingError as error:
                print(f"FAIL {error}")
                failures += 1
                continue
            for example in examples:
                count += 1
                where = f"{path.relative_to(source) if path.is_relative_to(source) else path}:{example.line}"
                problem = run_example(example, programs, build, source, pathlib.Path(scratch_root))
                if problem is None:
                    print(f"ok   {where}")
                else:
                    failures += 1
                    print(f"FAIL {where}: the example\n{example.script.rstrip()}\n{problem}\n")
    print(f"{count} runnable examples, {failures} failing; programs on PATH: {', '.join(sorted(programs))}")
    if count == 0:
        print("no runnable example found: the marking is <!-- runnable --> before a ```sh block")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
