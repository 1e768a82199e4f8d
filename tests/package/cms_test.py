#!/usr/bin/env python3
"""tools/package --format cms end to end on sets that make-set makes: the
task folder as CMS's italy_yaml loader reads it (task.yaml read back here,
each subtask's tests resolved from its pattern as CMS resolves them and held
to the set's subtasks.json, n_input equal to the files, the sample public
and worth 0 points), the statement a PDF whose text holds the title, limits,
sample and subtasks, the same bytes on every run, --format all as the two
kinds side by side, and the refusals (names CMS refuses, a subtasks file
that does not fit the set, no pdflatex), none of which writes anything.

  cms_test.py BUILD_DIR SOURCE_DIR
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

BUILD, SOURCE = (os.path.abspath(path) for path in sys.argv[1:3])
PACKAGE = os.path.join(SOURCE, "tools", "package")
MAKE_SET = os.path.join(SOURCE, "tools", "make-set")
# The tool's own modules, for what its output cannot show; no bytecode
# cache, so that the source tree stays as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(SOURCE, "tools"))

# pair and star sit in several subtasks; crlf's input is packed in the
# validator's layout; bad is invalid and has no place in a CMS task.
PLAN = """\
subtask tiny   30 max_n=3
subtask trees  20 forest connected
subtask full   50
pair      path n=2 marks=end seed=1 for=tiny
triangle  cycle n=3 marks=count count=1
star      star n=6 marks=side seed=1 for=trees
crlf      cycle n=9 marks=count count=1 seed=1 layout=crlf
bad       rule_74 n=5 m=4 seed=1
"""
VALID = ["pair", "triangle", "star", "crlf"]
MEMBERS = {"tiny": ["pair", "triangle"], "trees": ["pair", "star"], "full": VALID}
POINTS = {"tiny": 30, "trees": 20, "full": 50}
PLAIN_PLAN = "".join(line + "\n" for line in PLAN.splitlines() if not line.startswith("subtask")).replace(
    " for=tiny", "").replace(" for=trees", "")

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def run(*arguments, cwd, env=None):
    return subprocess.run(list(arguments), capture_output=True, cwd=cwd, check=False, env=env)


def tree(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                files[os.path.relpath(path, folder)] = file.read()
    return files


def read_task_yaml(data):
    """Our task.yaml's keys: one `key: JSON value` a line, and the score
    type's parameters as `- [points, "pattern"]` lines below their key."""
    keys, parameters = {}, None
    for line in data.decode("utf-8").splitlines():
        if line.startswith("- ") and parameters is not None:
            parameters.append(json.loads(line[2:]))
            continue
        key, colon, value = line.partition(": ") if ": " in line else line.partition(":")
        if not colon or key in keys:
            fail(f"task.yaml: a line that is not one new key: {line!r}")
            continue
        if value.strip():
            keys[key] = json.loads(value)
        else:
            keys[key] = parameters = []
    return keys


def resolved(parameters, codenames):
    """Each subtask's points and its tests, as CMS's GroupMin resolves a
    pattern: re.match over the codenames in order; a pattern that matches
    none is CMS's error."""
    result = []
    for points, expression in parameters:
        matched = [name for name in sorted(codenames) if re.match(expression, name)]
        if not matched:
            fail(f"pattern {expression!r} matches no test")
        result.append((points, matched))
    return result


def pdf_text(data, work):
    path = os.path.join(work, "statement.pdf")
    with open(path, "wb") as file:
        file.write(data)
    done = run("pdftotext", "-layout", path, "-", cwd=work)
    if done.returncode != 0:
        fail(f"pdftotext cannot read the statement: {done.stderr.decode()}")
    return " ".join(done.stdout.decode("utf-8").replace("\u2019", "'").split())


CAPTION = "The sample input's graph: each circle is a vertex with its number, filled when the vertex is marked"


def check_task(work, folder, set_folder, members, points, short="tambril", title="Tambril", drawn=True):
    """The task folder of a package --format cms run against the set it was made from."""
    files = tree(folder)
    inputs = sorted(path for path in files if path.startswith("input/"))
    count = len(VALID) + 1
    expected = {"task.yaml", "statement/statement.pdf"} | {f"input/input{i}.txt" for i in range(count)} | \
        {f"output/output{i}.txt" for i in range(count)}
    if set(files) != expected:
        fail(f"{folder} holds {sorted(set(files) ^ expected)} beside or instead of the task's files")
        return files
    keys = read_task_yaml(files["task.yaml"])
    wanted = {"name": short, "title": title, "time_limit": 2.0, "memory_limit": 256, "n_input": len(inputs),
              "infile": "", "outfile": "", "primary_language": "en", "token_mode": "disabled",
              "public_testcases": "0", "score_type": "GroupMin"}
    for key, value in wanted.items():
        if keys.get(key) != value:
            fail(f"task.yaml: {key} is {keys.get(key)!r}, not {value!r}")

    with open(os.path.join(SOURCE, "example", "tambril.dat"), "rb") as file:
        example = file.read()
    if files["input/input0.txt"] != example or files["output/output0.txt"] != b"3\n":
        fail("test 0 is not the example with its answer 3")
    for number, name in enumerate(VALID, start=1):
        with open(os.path.join(set_folder, name + ".in"), "rb") as file:
            data = file.read().replace(b"\r\n", b"\n")
        with open(os.path.join(set_folder, name + ".ans"), "rb") as file:
            answer = file.read().strip() + b"\n"
        if files[f"input/input{number}.txt"] != data or files[f"output/output{number}.txt"] != answer:
            fail(f"test {number} is not the set's {name} in the plan's order, LF lines, with its answer")

    codenames = {f"{i:03d}": VALID[i - 1] if i else "sample" for i in range(count)}
    subtasks = resolved(keys.get("score_type_parameters", []), codenames)
    got = [(got_points, [codenames[c] for c in matched]) for got_points, matched in subtasks]
    wanted_subtasks = [(0, ["sample"])] + [(points[name], tests) for name, tests in members.items()]
    if got != wanted_subtasks:
        fail(f"the subtasks resolve to {got}, not {wanted_subtasks}")
    if sum(p for p, _ in got) != 100:
        fail(f"the subtasks' points sum to {sum(p for p, _ in got)}")

    pdf = files["statement/statement.pdf"]
    if not pdf.startswith(b"%PDF-") or not pdf.rstrip().endswith(b"%%EOF"):
        fail("statement/statement.pdf is not a whole PDF")
    text = pdf_text(pdf, work)
    for shown in (title, "Time limit: 2 s per test", "Memory limit: 256 MiB", "Input", "Output",
                  "Sample", "1 0 0 0 0", *([CAPTION] if drawn else []), "Subtasks", "0 0 the sample",
                  *(f"{index} {p}" for index, p in enumerate(points.values(), start=1))):
        if shown not in text:
            fail(f"the statement's PDF does not show {shown!r}: {text[:400]!r}")
    # The drawing, between the sample's answer and its caption: the example's
    # five vertices, each with its number.
    drawing = text.partition("Output: 3 ")[2].partition(CAPTION)[0] if CAPTION in text else ""
    if drawn and sorted(re.findall(r"[0-9]", drawing)) != ["1", "2", "3", "4", "5"]:
        fail(f"the sample's drawing does not number the example's five vertices: {drawing!r}")
    if not drawn and CAPTION in text:
        fail("the statement's PDF draws the sample without Graphviz")
    return files


def refusals(work, set_folder):
    """Each refusal: exit status 2, one line with its reason, and no OUTDIR."""
    def refused(text, *arguments, made_set=set_folder, env=None):
        outdir = os.path.join(work, "refused")
        result = run(sys.executable, PACKAGE, "--build", BUILD, *arguments, made_set, outdir, cwd=work, env=env)
        errors = result.stderr.decode()
        if result.returncode != 2 or text not in errors or errors.count("\n") != 1 or not errors.startswith("package: "):
            fail(f"package {' '.join(arguments)} {os.path.basename(made_set)}: exit {result.returncode}, "
                 f"{errors!r}; expected 2 and one line with {text!r}")
        if os.path.exists(outdir):
            fail(f"package {' '.join(arguments)} wrote {outdir}")
            shutil.rmtree(outdir)

    for arguments, text in [
        (("--short-name", "tam.bril"), "--short-name 'tam.bril': CMS names a task in 1 to 64 letters"),
        (("--short-name", "tam bril"), "--short-name 'tam bril': CMS names a task in"),
        (("--short-name", ""), "--short-name '': CMS names a task in"),
        (("--short-name", "tambril\u00e9"), "CMS names a task in"),
        (("--short-name", "t" * 65), "CMS names a task in 1 to 64"),
        (("--name", "tambril"), "--name 'tambril': CMS wants a title that differs from the task's name"),
        (("--name", "Tambril \u5854"), "--name 'Tambril \u5854': pdflatex cannot set \u5854 (U+5854)"),
        (("--name", "Marks $"), "cannot stand in the statement's title"),
        (("--submissions", work), "--submissions: a CMS task holds no submissions"),
    ]:
        refused(text, "--format", "cms", *arguments)
    refused("--format 'pdf': one of kattis, cms, all", "--format", "pdf")
    refused("--format is given twice", "--format", "cms", "--format", "all")
    # all: the Kattis packages' own rules for the short name come too.
    refused("a package's folder is named in 1 to 64 lower-case letters", "--format", "all", "--short-name", "Tam")

    no_tex = {**os.environ, "PATH": os.path.join(work, "no-such-folder")}
    refused("pdflatex is not installed, and a CMS task needs its statement as a PDF", "--format", "cms", env=no_tex)

    def edited(name, change):
        """A copy of the set whose subtasks.json is changed as change says."""
        copy = os.path.join(work, name)
        shutil.copytree(set_folder, copy)
        path = os.path.join(copy, "subtasks.json")
        with open(path) as file:
            record = json.load(file)
        change(record)
        with open(path, "w") as file:
            json.dump(record, file)
        return copy

    def test(record, name):
        return next(entry for entry in record["tests"] if entry["input"] == name + ".in")

    def subtask(record, name):
        return next(entry for entry in record["subtasks"] if entry["name"] == name)

    for name, change, text in [
        ("points", lambda r: subtask(r, "full").update(points=40), "the subtasks' points sum to 90, not 100"),
        ("unknown", lambda r: test(r, "star").update(input="gone.in"), "lists gone.in, which is no valid test"),
        ("invalid", lambda r: test(r, "star").update(input="invalid/bad.in"), "lists invalid/bad.in, which is no"),
        ("twice", lambda r: r["tests"].append(dict(test(r, "star"))), "lists star.in twice"),
        ("unlisted", lambda r: r["tests"].remove(test(r, "star")), "does not list star.in"),
        ("unmet", lambda r: test(r, "crlf")["subtasks"].append("tiny"),
         "puts crlf.in in subtask tiny, but it does not meet it: N is 9, above max_n=3"),
        ("left-out", lambda r: test(r, "pair")["subtasks"].remove("trees"),
         "leaves pair.in out of subtask trees, whose constraints it meets"),
        ("malformed", lambda r: subtask(r, "tiny").update(points="30"), "is not a subtasks file as make-set writes it"),
    ]:
        refused(text, "--format", "cms", made_set=edited(name, change))

    # A subtask whose constraints no test meets: nothing in the file can hide it.
    def empty_subtask(record):
        subtask(record, "tiny").update(constraints=["max_n=1"])
        for entry in record["tests"]:
            if "tiny" in entry["subtasks"]:
                entry["subtasks"].remove("tiny")
    refused("subtask tiny has no test", "--format", "cms", made_set=edited("empty", empty_subtask))

    # A test that meets no subtask at all, so that no points rest on it.
    def nowhere(record):
        subtask(record, "full").update(constraints=["max_n=3"])
        test(record, "crlf")["subtasks"] = []
        test(record, "star")["subtasks"].remove("full")
    refused("crlf.in is in no subtask", "--format", "cms", made_set=edited("nowhere", nowhere))


def patterns():
    """A subtask's pattern matches its codenames alone, also where one
    codename begins another (100 and 1000 in a task of over 1000 tests)."""
    from workbench.package.cms_task import codename, pattern
    codenames = [codename(i) for i in range(1002)]
    for chosen in (["100"], ["000", "100", "1001"], ["1000"]):
        matched = [name for name in codenames if re.match(pattern(chosen), name)]
        if matched != chosen:
            fail(f"the pattern {pattern(chosen)!r} matches {matched}, not {chosen}")


def drawing_marks():
    """The sample's drawing fills exactly the marked vertices' circles, each
    at its vertex's place, its number white on it (the PDF's text cannot
    tell a filled circle from an open one)."""
    from workbench.package.sample_figure import picture
    text = picture([0, 1, 0], [(1, 2), (2, 3)], {1: (0.0, 0.0), 2: (1.0, 0.5), 3: (2.0, 0.0)})
    circles = re.findall(r"\\put\(([0-9.]+),([0-9.]+)\)\{\\circle(\*?)\{", text)
    filled = [(x, y) for x, y, star in circles if star]
    labels = dict(re.findall(r"\\put\(([0-9.]+,[0-9.]+)\)\{\\makebox\(0,0\)\{\\scriptsize (.*)\}\}$", text, re.M))
    if len(circles) != 3 or len(filled) != 1 or labels.get(",".join(filled[0])) != "\\textcolor{white}{2}":
        fail(f"the drawing does not fill vertex 2's circle alone, its number white: {text!r}")


def main():
    work = tempfile.mkdtemp(prefix="cms-test.")
    os.environ["TMPDIR"] = work
    try:
        for name, text in (("plan", PLAN), ("plain.plan", PLAIN_PLAN)):
            with open(os.path.join(work, name), "w") as file:
                file.write(text)
        for plan, folder in (("plan", "set"), ("plain.plan", "plain")):
            made = run(MAKE_SET, "--build", BUILD, plan, folder, cwd=work)
            if made.returncode != 0:
                fail(f"make-set {plan}: {made.stderr.decode()}")
                return
        set_folder, plain = os.path.join(work, "set"), os.path.join(work, "plain")

        result = run(PACKAGE, "--build", BUILD, "--format", "cms", "set", "out", cwd=work)
        wanted = ("package: made tambril in out: cms/tambril/; 4 secret tests, 3 subtasks; "
                  "time limit 2 s, memory 256 MiB\n")
        if result.returncode != 0 or result.stdout.decode() != wanted or result.stderr:
            fail(f"package --format cms: exit {result.returncode}, {result.stdout.decode()!r}, "
                 f"{result.stderr.decode()!r}")
            return
        out = os.path.join(work, "out")
        if sorted(os.listdir(out)) != [".made-by-tambril-package", "cms"] or os.listdir(os.path.join(out, "cms")) != ["tambril"]:
            fail(f"OUTDIR holds {sorted(os.listdir(out))}, not the mark and cms/tambril/ alone")
        task = check_task(work, os.path.join(out, "cms", "tambril"), set_folder, MEMBERS, POINTS)

        again = run(PACKAGE, "--build", BUILD, "--format", "cms", "set", "again", cwd=work)
        if again.returncode != 0 or tree(os.path.join(work, "again")) != tree(out):
            fail("the same set does not make the same bytes twice (the PDF included)")
        if any(name.startswith("tambril-package.") for name in os.listdir(work)):
            fail(f"a scratch folder is left in TMPDIR: {os.listdir(work)}")

        # Without subtasks: one subtask of every test, worth all the points.
        result = run(PACKAGE, "--build", BUILD, "--format", "cms", "plain", "plain-out", cwd=work)
        if result.returncode != 0 or b"4 secret tests, 1 subtask;" not in result.stdout:
            fail(f"package --format cms on a set without subtasks: {result.stdout.decode()} {result.stderr.decode()}")
        else:
            check_task(work, os.path.join(work, "plain-out", "cms", "tambril"), plain, {"all": VALID}, {"all": 100})

        # Without Graphviz: the task all the same, its statement without the
        # sample's drawing, and a note that says so.
        tex_only = os.path.join(work, "tex-only")
        os.makedirs(tex_only)
        os.symlink(shutil.which("pdflatex"), os.path.join(tex_only, "pdflatex"))
        result = run(sys.executable, PACKAGE, "--build", BUILD, "--format", "cms", "set", "undrawn", cwd=work,
                     env={**os.environ, "PATH": tex_only})
        note = "package: note: Graphviz's neato is not on PATH: the CMS statement does not draw the sample\n"
        if result.returncode != 0 or result.stderr.decode() != note:
            fail(f"package --format cms without neato: exit {result.returncode}, {result.stderr.decode()!r}")
        else:
            check_task(work, os.path.join(work, "undrawn", "cms", "tambril"), set_folder, MEMBERS, POINTS, drawn=False)

        # A name CMS takes that the Kattis packages do not.
        result = run(PACKAGE, "--build", BUILD, "--format", "cms", "--short-name", "Tam_bril-2", "--name",
                     "Tambril Two", "set", "named", cwd=work)
        if result.returncode != 0:
            fail(f"--short-name Tam_bril-2: {result.stderr.decode()}")
        else:
            check_task(work, os.path.join(work, "named", "cms", "Tam_bril-2"), set_folder, MEMBERS, POINTS,
                       short="Tam_bril-2", title="Tambril Two")

        # all: the Kattis packages as --format kattis makes them, and the task as above.
        both = run(PACKAGE, "--build", BUILD, "--format", "all", "set", "both", cwd=work)
        kattis = run(PACKAGE, "--build", BUILD, "set", "kattis", cwd=work)
        if both.returncode != 0 or kattis.returncode != 0:
            fail(f"--format all / kattis: {both.stderr.decode()} {kattis.stderr.decode()}")
        else:
            made = tree(os.path.join(work, "both"))
            if {path: data for path, data in made.items() if not path.startswith("cms/")} != \
                    tree(os.path.join(work, "kattis")):
                fail("--format all does not make the Kattis packages as --format kattis does")
            if {path[len("cms/tambril/"):]: data for path, data in made.items() if path.startswith("cms/")} != task:
                fail("--format all does not make the CMS task as --format cms does")
            if not both.stdout.decode().startswith("package: made tambril in both: 2025-09/tambril/, legacy/tambril/, "
                                                   "legacy/tambril.zip and cms/tambril/, scoring: 3 subtasks as test groups; "
                                                   "4 secret tests, 1 invalid "
                                                   "input, "):
                fail(f"--format all says {both.stdout.decode()!r}")
        refusals(work, set_folder)
        patterns()
        drawing_marks()
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
if failures:
    sys.exit(1)
print("cms test passed: the task's layout, task.yaml, subtasks, statement PDF, same bytes, --format all, refusals")
