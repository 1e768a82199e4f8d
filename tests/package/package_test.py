#!/usr/bin/env python3
"""tools/package end to end on a set that make-set makes from a small plan:
the two packages and the zip laid out as the formats' checkers and DOMjudge
read them, the validator exported into them (compiled as the judges compile
it) taking every sample and secret input and rejecting every invalid one and
every mutation the checkers try, each submission getting its folder's
verdict under both checkers' rules, the judges' pictures of the small cases
(what each shows, within what a judge's SVG cleaner keeps, the input
visualizer making the same ones, the sample's in problem.html, none without
Graphviz), the same bytes on every run, and the refusals, none of which
touches OUTDIR.

  package_test.py BUILD_DIR SOURCE_DIR
"""

import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import judges_svg  # noqa: E402

BUILD, SOURCE = (os.path.abspath(path) for path in sys.argv[1:3])
PACKAGE = os.path.join(SOURCE, "tools", "package")
MAKE_SET = os.path.join(SOURCE, "tools", "make-set")
JUDGES_CXX = ["g++", "-g", "-O2", "-std=gnu++23", "-static"]   # both checkers compile so
NAME = re.compile(r"[a-zA-Z0-9_][a-zA-Z0-9_.-]{0,254}")
LARGEST_DRAWN = 40
MARKED = "#c0392b"

# One test that catches each wrong submission of tests/submissions, and two
# invalid ones. m-max decides for the too slow edge scan: some 10^12 steps
# there, hundreds of times what the 2 s limit allows on any machine, while
# every other submission needs a few hundredths of a second.
PLAN = """\
n-min-marked     n_min seed=1
path-end         path n=20 marks=end seed=1 layout=crlf
odd-cycle        cycle n=9 marks=count count=1 seed=1
repeated         rule_74 n=5 m=4 seed=1
forest           forest n=60 trees=8 marks=count count=4 seed=1 layout=zeros
isolated-marked  isolated_marked seed=1
long-transient   long_transient seed=1
n-max-sparse     n_max m=1999 seed=2 layout=plus
m-max            m_max seed=1
ctrlz            rule_88 how=ctrlz seed=3
late-answer      late_answer n=1003 seed=1
"""
SECRET = ["01-n-min-marked", "02-path-end", "03-odd-cycle", "04-forest", "05-isolated-marked",
          "06-long-transient", "07-n-max-sparse", "08-m-max", "09-late-answer"]
INVALID = ["01-repeated", "02-ctrlz"]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def run(*arguments, cwd=None):
    return subprocess.run(list(arguments), capture_output=True, cwd=cwd, check=False)


def tree(folder):
    """{relative path: bytes} of every file under folder."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                files[os.path.relpath(path, folder)] = file.read()
    return files


def yaml_keys(data):
    """The keys of our flat problem.yaml, nested ones as limits.KEY."""
    keys, section = {}, None
    for line in data.decode("utf-8").splitlines():
        key, _, value = line.strip().partition(":")
        if line.startswith("  "):
            keys[f"{section}.{key}"] = value.strip()
        elif value.strip():
            keys[key] = value.strip()
        else:
            section = key
    return keys


def check_layout(version, folder, set_answers):
    files = tree(folder)
    if not re.fullmatch(r"[a-z0-9]+", os.path.basename(folder)):
        fail(f"{folder}: the package's folder is not named in [a-z0-9]")
    for path, data in files.items():
        for part in path.split("/"):
            if not NAME.fullmatch(part) and not (version == "legacy" and path == ".timelimit"):
                fail(f"{version}: {path}: a name the formats do not allow")
        if not path.startswith("data/invalid_input/"):
            if data and (not data.endswith(b"\n") or b"\r" in data):
                fail(f"{version}: {path}: a text file not in LF lines with a final newline")
            data.decode("utf-8")
    statement = "problem_statement" if version == "legacy" else "statement"
    for required in ("problem.yaml", f"{statement}/problem.en.tex", "input_validators/validator.cpp"):
        if required not in files:
            fail(f"{version}: no {required}")
    data_folders = {path.split("/")[1] for path in files if path.startswith("data/")}
    expected_folders = {"sample", "secret"} | ({"invalid_input"} if version == "2025-09" else set())
    if data_folders != expected_folders:
        fail(f"{version}: data/ holds {sorted(data_folders)}, not {sorted(expected_folders)}")
    for path in files:
        if path.startswith(("data/sample/", "data/secret/")):
            stem, extension = os.path.splitext(path)
            if extension == ".svg":
                if stem + ".in" not in files:
                    fail(f"{version}: {path} is the picture of no case")
                continue
            pair = stem + (".ans" if extension == ".in" else ".in")
            if extension not in (".in", ".ans") or pair not in files:
                fail(f"{version}: {path} is not one of a complete .in/.ans pair")
    secret = sorted(path[len("data/secret/"):-3] for path in files if path.startswith("data/secret/") and path.endswith(".in"))
    if secret != SECRET:
        fail(f"{version}: data/secret holds {secret}, not the plan's order {SECRET}")
    for name in SECRET:
        if files.get(f"data/secret/{name}.ans") != set_answers[name.split("-", 1)[1]] + b"\n":
            fail(f"{version}: {name}.ans is not the set's answer as digits and a line feed")
    invalid = sorted(path for path in files if path.startswith("data/invalid_input/"))
    if version == "2025-09" and invalid != [f"data/invalid_input/{name}.in" for name in INVALID]:
        fail(f"2025-09: data/invalid_input holds {invalid}")
    if not any(path.startswith("submissions/accepted/") for path in files):
        fail(f"{version}: no accepted submission")

    keys = yaml_keys(files["problem.yaml"])
    legacy_keys = {"problem_format_version", "type", "name", "uuid", "author", "source", "source_url", "license",
                   "rights_owner", "validation", "validator_flags", "keywords", "limits.time_multiplier",
                   "limits.time_safety_margin", "limits.memory", "limits.output", "limits.code"}
    if version == "legacy":
        if set(keys) - legacy_keys:
            fail(f"legacy problem.yaml has keys verifyproblem refuses: {sorted(set(keys) - legacy_keys)}")
        if files.get(".timelimit") != b"2\n":
            fail(f"legacy .timelimit holds {files.get('.timelimit')!r}, not the time limit")
    else:
        if keys.get("limits.time_limit") != "2.0" or keys.get("type") != "pass-fail":
            fail(f"2025-09 problem.yaml: {keys}")
        if ".timelimit" in files or "domjudge-problem.ini" in files:
            fail("2025-09: a file BAPCtools calls deprecated")
    for key in ("name", "uuid", "license", "rights_owner", "source", "limits.memory"):
        if key not in keys:
            fail(f"{version} problem.yaml has no {key}")
    if keys.get("problem_format_version") != f'"{version}"':
        fail(f"{version} problem.yaml names version {keys.get('problem_format_version')}")
    title = re.search(rb"\\problemname\{([^}]*)\}", files[f"{statement}/problem.en.tex"])
    if not title or f'"{title.group(1).decode()}"' != keys.get("name"):
        fail(f"{version}: \\problemname and problem.yaml's name differ")
    return files


def vertices(case):
    return int(case.split(b"\n", 1)[0])


def small_cases(files):
    """The paths without ending of the sample and secret cases that are drawn."""
    return sorted(path[:-3] for path in files if path.startswith(("data/sample/", "data/secret/"))
                  and path.endswith(".in") and vertices(files[path]) <= LARGEST_DRAWN)


def check_picture(label, svg, case):
    """One picture: within what a judge's cleaner keeps, and the case's graph:
    a circle for each vertex, filled exactly for the marked ones, a line for
    each edge."""
    for problem in judges_svg.problems(svg):
        fail(f"{label}: {problem}")
    lines = case.decode("ascii").split("\n")
    marked = {vertex for vertex, mark in enumerate(lines[1].split(), start=1) if mark == "1"}
    fills = re.findall(r'<circle [^>]*fill="(#[0-9a-f]+)"', svg.decode("utf-8"))
    if len(fills) != vertices(case) or {v for v, fill in enumerate(fills, start=1) if fill == MARKED} != marked:
        fail(f"{label}: circles filled {fills}, not the {vertices(case)} vertices with {sorted(marked)} marked")
    if svg.count(b"<line ") != int(lines[2]):
        fail(f"{label}: {svg.count(b'<line ')} lines, not the {lines[2]} edges")


def check_pictures(version, files):
    """NAME.svg beside each sample and secret case of up to 40 vertices, and
    beside no other."""
    drawn = sorted(path[:-4] for path in files if path.endswith(".svg"))
    if drawn != small_cases(files) or not drawn:
        fail(f"{version}: pictures of {drawn}, not of the small cases {small_cases(files)}")
    for case in drawn:
        if case + ".svg" in files:
            check_picture(f"{version}: {case}.svg", files[case + ".svg"], files[case + ".in"])


def check_visualizer(work, folder, files):
    """input_visualizer/run, with tambril-explain on PATH, makes each small
    case's picture as testcase.svg in its working folder, and none of a large
    one, saying why."""
    run_path = os.path.join(folder, "input_visualizer", "run")
    if not os.access(run_path, os.X_OK):
        fail("2025-09: input_visualizer/run is not executable")
        return
    readme = files.get("input_visualizer/README", b"")
    if b"tambril-explain" not in readme or b"Graphviz" not in readme:
        fail(f"input_visualizer/README does not name what it needs: {readme[:200]!r}")
    environment = dict(os.environ, PATH=os.path.join(BUILD, "explain") + os.pathsep + os.environ["PATH"])
    small = small_cases(files)
    for path in sorted(files):
        if not path.startswith(("data/sample/", "data/secret/")) or not path.endswith(".in"):
            continue
        cwd = tempfile.mkdtemp(dir=work)
        result = subprocess.run([run_path, os.path.join(folder, path), os.path.join(folder, path[:-3] + ".ans")],
                                cwd=cwd, capture_output=True, env=environment, check=False)
        made = tree(cwd)
        if path[:-3] in small:
            if result.returncode != 0 or made != {"testcase.svg": files[path[:-3] + ".svg"]}:
                fail(f"input_visualizer on {path}: exit {result.returncode}, made {sorted(made)}, "
                     f"not the package's picture: {result.stderr.decode()}")
        elif result.returncode != 1 or made or b"too large to draw" not in result.stderr:
            fail(f"input_visualizer on the large {path}: exit {result.returncode}, made {sorted(made)}, "
                 f"{result.stderr.decode()!r}")
    no_explain = subprocess.run([run_path, os.path.join(folder, "data/sample/01-example.in")], cwd=work,
                                capture_output=True, env=dict(os.environ, PATH="/nonexistent"), check=False)
    if no_explain.returncode != 2 or b"tambril-explain is not on PATH" not in no_explain.stderr:
        fail(f"input_visualizer without tambril-explain: exit {no_explain.returncode}, {no_explain.stderr!r}")


def without_graphviz(work, out):
    """The same set where Graphviz is not on PATH: the same packages without
    a picture, problem.html without the sample's, and one note saying so."""
    result = subprocess.run([sys.executable, PACKAGE, "--build", BUILD, "small", "no-graphviz"], cwd=work,
                            capture_output=True, env=dict(os.environ, PATH="/nonexistent"), check=False)
    notes = [line for line in result.stderr.decode().splitlines() if "Graphviz" in line]
    if result.returncode != 0 or notes != ["package: note: Graphviz's neato is not on PATH: the packages have "
                                           "no pictures of the cases"] or "0 pictures" not in result.stdout.decode():
        fail(f"package without Graphviz: exit {result.returncode}, {result.stdout.decode()} {result.stderr.decode()}")
        return
    plain, drawn = tree(os.path.join(work, "no-graphviz")), tree(out)
    zip_path = os.path.join("legacy", "tambril.zip")
    if {path: data for path, data in plain.items() if path != zip_path} != \
            {path: data for path, data in drawn.items() if not path.endswith(".svg") and path != zip_path}:
        fail("without Graphviz, the packages differ in more than their pictures")
    with zipfile.ZipFile(os.path.join(work, "no-graphviz", zip_path)) as archive:
        if any(name.endswith(".svg") for name in archive.namelist()) or b"<svg" in archive.read("problem.html"):
            fail("without Graphviz, the zip holds a picture")


def broken_graphviz(work):
    """A neato that fails: no package at all, and the case named."""
    fake = os.path.join(work, "fake-graphviz")
    os.makedirs(fake)
    with open(os.path.join(fake, "neato"), "w") as file:
        file.write("#!/bin/sh\necho 'neato: out of luck' >&2\nexit 3\n")
    os.chmod(os.path.join(fake, "neato"), 0o755)
    result = subprocess.run([sys.executable, PACKAGE, "--build", BUILD, "small", "not-drawn"], cwd=work,
                            capture_output=True, env=dict(os.environ, PATH=fake), check=False)
    said = ("drew no picture of data/sample/01-example.in: no picture: Graphviz's neato failed "
            "(status 3: neato: out of luck): no drawing")
    if result.returncode != 1 or said not in result.stderr.decode() or os.path.exists(os.path.join(work, "not-drawn")):
        fail(f"package with a failing neato: exit {result.returncode}, {result.stderr.decode()!r}")


def mutations(case):
    """The inputs that verifyproblem and BAPCtools make to see a validator
    reject them: fixed texts, and changes of a valid case."""
    lines = case.split(b"\n")
    yield b""
    yield bytes(range(256)) * 4
    yield bytes(range(32, 127)) + b"\n"
    yield b"Na\xc3\xafve\n"
    yield b"\n"
    yield b"\x7f"
    yield "¯\\_(ツ)_/¯\n".encode()
    yield re.sub(rb"(\s)", rb"\1 ", case)                       # a space after every white space
    yield case.replace(b"\n", b"\n ")                           # a space after every line end
    yield case.replace(b"\n", b"\n\n")                          # blank lines
    yield re.sub(rb"([0-9]+)", rb"0000000000\1", case)          # zeros before every integer
    yield case + b"Qz8!r@x%&~" * 20                             # printable text at the end
    for prefix in (b"0", b" ", b"+"):
        yield prefix + case
    for suffix in (b"42\n", b"hello\n", b"\n"):
        yield case + suffix
    for inserted in (b" hello", b" 42", b" "):
        yield case[:-1] + inserted + b"\n"
    yield case[:-1]                                             # no final line end
    yield case.replace(b"\n", b"\r\n")
    yield b"\n".join(lines[:2] + [b"-" + lines[2]] + lines[3:])  # a sign


def check_validator(work, files):
    validator = os.path.join(work, "validator")
    source = os.path.join(work, "validator.cpp")
    with open(source, "wb") as file:
        file.write(files["input_validators/validator.cpp"])
    built = run(*JUDGES_CXX, "-Wall", "-Wfatal-errors", "-o", validator, source)
    if built.returncode != 0 or built.stderr:
        fail(f"the exported validator does not compile cleanly as the judges compile it: {built.stderr.decode()}")
        return

    def verdict(data):
        result = subprocess.run([validator], input=data, capture_output=True, check=False)
        return result.returncode, result.stderr

    for path, data in sorted(files.items()):
        if path.startswith(("data/sample/", "data/secret/")) and path.endswith(".in"):
            status, reason = verdict(data)
            if status != 42:
                fail(f"the validator refuses {path} ({status}): {reason.decode()}")
        if path.startswith("data/invalid_input/"):
            status, reason = verdict(data)
            if status != 43 or not reason:
                fail(f"the validator does not reject {path} with 43 and a reason ({status})")
    for case in (files["data/sample/01-example.in"], files["data/secret/03-odd-cycle.in"]):
        for mutated in mutations(case):
            status, reason = verdict(mutated)
            if status != 43 or not reason:
                fail(f"the validator gives {status} on {mutated[:60]!r}, not 43 with a reason")


def limited(seconds, mib):
    def apply():
        resource.setrlimit(resource.RLIMIT_CPU, (seconds + 1, seconds + 1))
        resource.setrlimit(resource.RLIMIT_AS, (mib << 20, mib << 20))
    return apply


def judged(program, case, answer, seconds, mib):
    """AC, WA, TLE or RTE of one run, as a judge with the default output
    validator decides (tokens compared, case aside)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(case, "rb") as stdin:
        try:
            result = subprocess.run([program], stdin=stdin, capture_output=True, check=False,
                                    preexec_fn=limited(seconds, mib), timeout=10 * seconds + 10)
        except subprocess.TimeoutExpired:
            return "TLE"
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    if cpu > seconds:
        return "TLE"
    if result.returncode != 0:
        return "RTE"
    return "AC" if result.stdout.lower().split() == answer.lower().split() else "WA"


def check_submissions(work, folder):
    """Each submission, run on the secret cases in order at the package's
    limits: its folder's verdict under verifyproblem's rule (the first
    failure decides) and under BAPCtools' (only the folder's verdicts, at
    least one of them)."""
    cases = sorted(os.path.join(folder, "data", "secret", name)
                   for name in os.listdir(os.path.join(folder, "data", "secret")) if name.endswith(".in"))
    expected = {"accepted": "AC", "wrong_answer": "WA", "time_limit_exceeded": "TLE", "run_time_error": "RTE"}
    for verdict_folder in sorted(os.listdir(os.path.join(folder, "submissions"))):
        for name in sorted(os.listdir(os.path.join(folder, "submissions", verdict_folder))):
            label = f"{verdict_folder}/{name}"
            program = os.path.join(work, name + ".bin")
            built = run(*JUDGES_CXX, "-o", program, os.path.join(folder, "submissions", verdict_folder, name))
            if built.returncode != 0:
                fail(f"{label} does not compile as the judges compile it: {built.stderr.decode()[:500]}")
                continue
            verdicts = []
            for case in cases:
                with open(case[:-3] + ".ans", "rb") as file:
                    answer = file.read()
                verdicts.append(judged(program, case, answer, 2, 256))
                if expected[verdict_folder] == "AC" and verdicts[-1] != "AC":
                    fail(f"{label} gives {verdicts[-1]} on {os.path.basename(case)}, not its answer")
            first = next((verdict for verdict in verdicts if verdict != "AC"), "AC")
            if first != expected[verdict_folder] or set(verdicts) - {"AC", expected[verdict_folder]}:
                fail(f"{label}: verdicts {verdicts} in case order, not its folder's")


def refusals(work, set_folder):
    """Each refusal: its exit status, its reason, and OUTDIR as it was."""
    out = os.path.join(work, "kept")
    shutil.copytree(os.path.join(work, "out"), out)
    before = tree(out)

    def refused(status, text, *arguments, outdir=out, made_set=set_folder):
        result = run(PACKAGE, "--build", BUILD, *arguments, made_set, outdir, cwd=work)
        if result.returncode != status or text not in result.stderr.decode():
            fail(f"package {' '.join(arguments)} {made_set}: exit {result.returncode}, "
                 f"{result.stderr.decode()!r}; expected {status} and {text!r}")
        if outdir == out and tree(out) != before:
            fail(f"package {' '.join(arguments)} changed OUTDIR")

    refused(2, "'Tam-bril': a package's folder is named in 1 to 64 lower-case letters", "--short-name", "Tam-bril")
    refused(2, "cannot stand in the statement's title", "--name", "Marks $ and \\spread")
    refused(2, "the package format knows only", "--license", "mit")
    refused(2, "a whole number of seconds from 1 to 60", "--time-limit", "1.5")
    refused(2, "a whole number of MiB from 16 to 65536", "--memory-limit", "8")
    refused(2, "a problem in the public domain has no rights owner",
            "--license", "public domain", "--rights-owner", "me")
    refused(2, "--time-limit is given twice", "--time-limit", "2", "--time-limit", "3")
    foreign = os.path.join(work, "foreign")
    os.makedirs(foreign)
    with open(os.path.join(foreign, "notes.txt"), "w") as file:
        file.write("mine\n")
    refused(2, "holds files that tambril-package did not make", outdir=foreign)
    if os.listdir(foreign) != ["notes.txt"]:
        fail("a foreign OUTDIR was changed")

    plain = os.path.join(work, "plain")
    os.makedirs(plain)
    shutil.copy(os.path.join(set_folder, "pair.in"), plain)
    refused(2, "is not a set that make-set made (it has no .made-by-make-set)", made_set=plain)

    def edited_set(name, change):
        copy = os.path.join(work, name)
        shutil.copytree(set_folder, copy)
        change(copy)
        return copy

    lone = edited_set("lone", lambda folder: os.remove(os.path.join(folder, "pair.ans")))
    refused(2, "pair.in has no answer pair.ans beside it", made_set=lone)
    stray = edited_set("stray", lambda folder: open(os.path.join(folder, "notes.txt"), "w").close())
    refused(2, "notes.txt: a made set holds only", made_set=stray)

    def too_many_vertices(folder):   # as if edited by hand: solution would refuse it
        with open(os.path.join(folder, "pair.in"), "wb") as file:
            file.write(b"2001\n" + b"0 " * 2000 + b"0\n0\n")
    edited = edited_set("edited", too_many_vertices)
    refused(1, "the input validator refuses " + os.path.join(edited, "pair.in")
            + " (in its canonical layout) (exit status 43): line 1: N is 2001, not in 1..2000", made_set=edited)

    def valid_among_invalid(folder):
        os.rename(os.path.join(folder, "pair.in"), os.path.join(folder, "invalid", "pair.in"))
        os.remove(os.path.join(folder, "pair.ans"))
        mark = os.path.join(folder, ".made-by-make-set")
        with open(mark, "rb") as file:
            text = file.read().replace(b"\npair.in\n", b"\ninvalid/pair.in\n")
        with open(mark, "wb") as file:
            file.write(text)
    moved = edited_set("moved", valid_among_invalid)
    refused(1, os.path.join(moved, "invalid", "pair.in") + " is invalid, but the input validator accepts it",
            made_set=moved)

    scripts = os.path.join(work, "scripts")
    os.makedirs(os.path.join(scripts, "accepted"))
    with open(os.path.join(scripts, "accepted", "answer.sh"), "w") as file:
        file.write("#!/bin/sh\necho 1\n")
    refused(2, "judges tell a submission's language by its ending", "--submissions", scripts)


def placement(work, set_folder):
    """A setter's own submissions: the memory folder packed as run_time_error,
    a DOMjudge comment's one verdict choosing the folder (its line left out),
    one that allows several verdicts left out with a note, and an unknown
    folder named; and a note on two tests with the same input."""
    mine = os.path.join(work, "mine")
    sources = {
        "accepted/right.py": "print(1)\n",
        "memory_limit_exceeded/grows.cpp": "int main() {}\n",
        "wrong_answer/slow.cpp": "// @EXPECTED_RESULTS@: TIMELIMIT\nint main() {}\n",
        "wrong_answer/either.cpp": "// @EXPECTED_RESULTS@: WRONG-ANSWER, TIMELIMIT\nint main() {}\n",
        "brute_force/all_states.cpp": "int main() {}\n",
    }
    for path, text in sources.items():
        os.makedirs(os.path.dirname(os.path.join(mine, path)), exist_ok=True)
        with open(os.path.join(mine, path), "w") as file:
            file.write(text)
    result = run(PACKAGE, "--build", BUILD, "--submissions", mine, set_folder, "placed", cwd=work)
    errors = result.stderr.decode()
    if result.returncode != 0:
        fail(f"package --submissions exited {result.returncode}: {errors}")
        return
    for note in ("either.cpp may get TIME LIMIT or WRONG ANSWER", "brute_force is not a verdict folder",
                 "pair-again.in is the same input as " + os.path.join(set_folder, "pair.in")):
        if note not in errors:
            fail(f"no note {note!r}: {errors!r}")
    for version in ("2025-09", "legacy"):
        packed = {path[len("submissions/"):]: data for path, data in
                  tree(os.path.join(work, "placed", version, "tambril")).items() if path.startswith("submissions/")}
        expected = {"accepted/right.py": b"print(1)\n", "run_time_error/grows.cpp": b"int main() {}\n",
                    "time_limit_exceeded/slow.cpp": b"int main() {}\n"}
        if packed != expected:
            fail(f"{version}: submissions packed as {packed}, not {expected}")


def main():
    work = tempfile.mkdtemp(prefix="package-test.")
    os.environ["TMPDIR"] = work
    try:
        with open(os.path.join(work, "small.plan"), "w") as file:
            file.write(PLAN + "pair  path n=2 marks=end seed=1\npair-again  path n=2 marks=end seed=1\n")
        made = run(MAKE_SET, "--build", BUILD, "small.plan", "set", cwd=work)
        if made.returncode != 0:
            fail(f"make-set: {made.stderr.decode()}")
            return
        with open(os.path.join(work, "plan"), "w") as file:
            file.write(PLAN)
        made = run(MAKE_SET, "--build", BUILD, "plan", "small", cwd=work)
        if made.returncode != 0:
            fail(f"make-set: {made.stderr.decode()}")
            return
        small = os.path.join(work, "small")
        answers = {name[:-4]: open(os.path.join(small, name), "rb").read().strip()
                   for name in os.listdir(small) if name.endswith(".ans")}

        result = run(PACKAGE, "--build", BUILD, "small", "out", cwd=work)
        wanted = ("package: made tambril in out: 2025-09/tambril/, legacy/tambril/ and legacy/tambril.zip; "
                  "9 secret tests, 2 invalid inputs, ")
        if result.returncode != 0 or not result.stdout.decode().startswith(wanted):
            fail(f"package exited {result.returncode}: {result.stdout.decode()} {result.stderr.decode()}")
            return
        out = os.path.join(work, "out")
        if sorted(os.listdir(out)) != [".made-by-tambril-package", "2025-09", "legacy"] or \
                sorted(os.listdir(os.path.join(out, "legacy"))) != ["tambril", "tambril.zip"]:
            fail(f"OUTDIR holds {sorted(os.listdir(out))}")
        current = check_layout("2025-09", os.path.join(out, "2025-09", "tambril"), answers)
        legacy = check_layout("legacy", os.path.join(out, "legacy", "tambril"), answers)
        check_pictures("2025-09", current)
        check_pictures("legacy", legacy)
        large = sorted(set(path[:-3] for path in current if path.endswith(".in") and path.startswith("data/s"))
                       - set(small_cases(current)))
        large_note = (f"package: note: {len(large)} cases have more than {LARGEST_DRAWN} vertices and no picture: "
                      + ", ".join(large) + "\n")
        if len(large) < 2 or large_note not in result.stderr.decode():
            fail(f"no note {large_note!r}: {result.stderr.decode()!r}")
        check_visualizer(work, os.path.join(out, "2025-09", "tambril"), current)
        if current["data/sample/01-example.in"] != open(os.path.join(SOURCE, "example", "tambril.dat"), "rb").read() \
                or current["data/sample/01-example.ans"] != b"3\n":
            fail("data/sample is not the example with its answer 3")

        with zipfile.ZipFile(os.path.join(out, "legacy", "tambril.zip")) as archive:
            names = archive.namelist()
            page = archive.read("problem.html") if "problem.html" in names else b""
            if names != sorted([*legacy, "problem.html"]) or \
                    any(archive.read(name) != legacy[name] for name in names if name != "problem.html"):
                fail(f"the zip does not hold the legacy package's files and problem.html at its root: {names[:5]} ...")
            if b"<h1>Tambril</h1>" not in page or b"<h2>Input</h2>" not in page or re.search(rb"[\\$]", page):
                fail(f"the zip's problem.html is not the statement translated whole: {page[:300]!r}")
            shown = re.findall(rb"<svg .*?</svg>\n", page, re.DOTALL)
            if shown != [legacy["data/sample/01-example.svg"]]:
                fail(f"problem.html does not show the sample's picture: {shown[:1]!r}")
            if {entry.date_time for entry in archive.infolist()} != {(2026, 1, 1, 0, 0, 0)}:
                fail("the zip's entries have more than one fixed time stamp")

        again = run(PACKAGE, "--build", BUILD, "small", "again", cwd=work)
        if again.returncode != 0 or tree(os.path.join(work, "again")) != tree(out):
            fail("the same set does not make the same bytes twice")
        replaced = run(PACKAGE, "--build", BUILD, "--time-limit", "3", "small", "out", cwd=work)
        if replaced.returncode != 0 or tree(out).get("legacy/tambril/.timelimit") != b"3\n":
            fail(f"packages made before are not replaced: {replaced.stderr.decode()}")
        run(PACKAGE, "--build", BUILD, "small", "out", cwd=work)
        without_graphviz(work, out)
        broken_graphviz(work)

        check_validator(work, current)
        check_submissions(work, os.path.join(out, "legacy", "tambril"))
        refusals(work, os.path.join(work, "set"))
        placement(work, os.path.join(work, "set"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
if failures:
    sys.exit(1)
print("package test passed: layouts, validator, submissions' verdicts and folders, pictures, same bytes, refusals")
