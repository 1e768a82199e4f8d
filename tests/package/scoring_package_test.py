#!/usr/bin/env python3
"""tools/package end to end on a small set made from a plan with subtasks:
scoring packages whose test groups and points are the set's subtasks, every
case of a group taken by the package's own validator (compiled as the
judges compile it) under the group's flags, each case stored once with
relative links from its other groups in the folders and real copies in the
zip, the partial solutions placed and their scores declared as each version
reads them, the per-subtask invalid inputs broken by exactly their flags,
the same bytes twice, and a partial solution whose runs do not get its
declared score left out with a note. Without the subtasks file the same set gives a
pass-fail package.

  scoring_package_test.py BUILD_DIR SOURCE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

BUILD, SOURCE = (os.path.abspath(path) for path in sys.argv[1:3])
PACKAGE = os.path.join(SOURCE, "tools", "package")
MAKE_SET = os.path.join(SOURCE, "tools", "make-set")
RIGHT = os.path.join(SOURCE, "tests", "tools", "submissions", "accepted", "stdio.py")
JUDGES_CXX = ["g++", "-g", "-O2", "-std=gnu++23", "-static"]

# tiny holds square and line, trees line and long, full all three.
PLAN = """\
subtask tiny  40 max_n=5
subtask trees 30 forest
subtask full  30
square    cycle n=4 marks=count count=2 seed=1
line      path n=3 marks=end seed=1
long      path n=8 marks=end seed=2
repeated  rule_74 n=5 m=4 seed=1
"""
GROUPS = {"tiny": ["1-square", "2-line"], "trees": ["2-line", "3-long"], "full": ["1-square", "2-line", "3-long"]}
GROUPS = {group: [f"0{name}" for name in names] for group, names in GROUPS.items()}
FLAGS = {"tiny": ["--max-n", "5"], "trees": ["--forest"], "full": []}
POINTS = {"tiny": 40, "trees": 30, "full": 30}

LEGACY_FRAME = {
    "data/testdata.yaml": 'on_reject: continue\nrange: "0 100"\ngrader_flags: ignore_sample\n',
    "data/sample/testdata.yaml": 'on_reject: continue\naccept_score: 0\nrange: "0 0"\ngrader_flags: first_error\n',
    "data/secret/testdata.yaml":
        'on_reject: continue\nrange: "0 100"\ngrader_flags: "first_error accept_if_any_accepted"\n',
    "data/secret/tiny/testdata.yaml":
        'on_reject: break\naccept_score: 40\nrange: "0 40"\ngrader_flags: min\ninput_validator_flags: "--max-n 5"\n',
    "data/secret/trees/testdata.yaml":
        'on_reject: break\naccept_score: 30\nrange: "0 30"\ngrader_flags: min\ninput_validator_flags: "--forest"\n',
    "data/secret/full/testdata.yaml": 'on_reject: break\naccept_score: 30\nrange: "0 30"\ngrader_flags: min\n',
}
CURRENT_FRAME = {
    "data/secret/tiny/test_group.yaml": 'max_score: 40\ninput_validator_args: ["--max-n", "5"]\n',
    "data/secret/trees/test_group.yaml": 'max_score: 30\ninput_validator_args: ["--forest"]\n',
    "data/secret/full/test_group.yaml": "max_score: 30\n",
    # The first test outside each subtask with flags, with its flags.
    "data/invalid_input/tiny/test_group.yaml": 'input_validator_args: ["--max-n", "5"]\n',
    "data/invalid_input/trees/test_group.yaml": 'input_validator_args: ["--forest"]\n',
}
BROKEN = {"tiny": "03-long", "trees": "01-square"}
# small_only answers 0 beyond N = 5; slow_cycles burns CPU far over the
# limit on a graph with a cycle (M >= N), crash_cycles exits with status 3
# there: each loses its points one way.
SUBMISSIONS_YAML = """\
rejected/crash_cycles.py:
  score: 30
  use_for_time_limit: false
  permitted: [AC, RTE]
  secret/trees: {permitted: [AC]}
time_limit_exceeded/slow_cycles.py:
  score: 30
  use_for_time_limit: false
  secret/trees: {permitted: [AC]}
wrong_answer/small_only.py:
  score: 40
  use_for_time_limit: false
  secret/tiny: {permitted: [AC]}
"""

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def run(*arguments, cwd=None):
    return subprocess.run(list(arguments), capture_output=True, cwd=cwd, check=False)


def tree(folder):
    """{relative path: bytes, or ('link', target) for a symbolic link}."""
    files = {}
    for root, folders, names in os.walk(folder):
        for name in names + [f for f in folders if os.path.islink(os.path.join(root, f))]:
            path = os.path.join(root, name)
            if os.path.islink(path):
                files[os.path.relpath(path, folder)] = ("link", os.readlink(path))
            else:
                with open(path, "rb") as file:
                    files[os.path.relpath(path, folder)] = file.read()
    return files


def candidate(path, condition, comment=None, slow=None, crash=None):
    """The right Python answer, printing 0 where condition fails (burning
    CPU where slow holds, exiting with status 3 where crash does)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(RIGHT) as file:
        lines = file.read().splitlines()[1:]
    body = "\n".join(lines).replace("print(best)", f"print(best if {condition} else 0)")
    if slow:
        body = body.replace("best, before = ", f"while {slow}:\n    pass\nbest, before = ")
    if crash:
        body = body.replace("best, before = ", f"if {crash}:\n    sys.exit(3)\nbest, before = ")
    with open(path, "w") as file:
        file.write("#!/usr/bin/env python3\n" + (f"# {comment}\n" if comment else "") + body + "\n")
    os.chmod(path, 0o755)


def cases_of(files, folder):
    return sorted(path[len(folder) + 1:-3] for path, data in files.items()
                  if path.startswith(folder + "/") and path.endswith(".in") and "/" not in path[len(folder) + 1:])


def validator_status(validator, data, flags):
    return subprocess.run([validator, *flags], input=data, capture_output=True).returncode


def check_groups(version, folder, files, validator, set_folder):
    for group, names in GROUPS.items():
        if cases_of(files, f"data/secret/{group}") != names:
            fail(f"{version}: group {group} holds {cases_of(files, f'data/secret/{group}')}, not {names}")
        for name in names:
            with open(os.path.join(folder, "data", "secret", group, name + ".in"), "rb") as file:
                data = file.read()
            if validator_status(validator, data, FLAGS[group]) != 42:
                fail(f"{version}: the package's validator under {FLAGS[group]} refuses {group}/{name}.in")
            with open(os.path.join(set_folder, name[3:] + ".ans"), "rb") as file:
                answer = file.read().strip() + b"\n"
            with open(os.path.join(folder, "data", "secret", group, name + ".ans"), "rb") as file:
                if file.read() != answer:
                    fail(f"{version}: {group}/{name}.ans is not the set's answer")
    stray = [path for path, data in files.items() if path.startswith("data/secret/") and path.count("/") == 2
             and not path.endswith((".yaml",))]
    if stray:
        fail(f"{version}: data/secret holds cases outside the groups: {stray}")


def check_links(version, folder, files):
    """Each case stored once, in its first group; the others link to it."""
    stored = {}
    for path, data in sorted(files.items()):
        if not path.startswith("data/secret/") or path.endswith(".yaml"):
            continue
        base = os.path.basename(path)
        if isinstance(data, tuple):
            target = data[1]
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), target))
            if os.path.isabs(target) or not os.path.isfile(os.path.join(folder, resolved)) \
                    or isinstance(files.get(resolved), tuple) or not resolved.startswith("data/secret/"):
                fail(f"{version}: {path} -> {target} is not a relative link to a case inside the package")
        else:
            if base in stored:
                fail(f"{version}: {base} is stored twice, in {stored[base]} and {path}")
            stored[base] = path
    if stored.get("02-line.in") != "data/secret/tiny/02-line.in" or \
            files.get("data/secret/full/02-line.in") != ("link", "../tiny/02-line.in"):
        fail(f"{version}: 02-line is not stored in tiny and linked from full: "
             f"{files.get('data/secret/full/02-line.in')}")


def check_invalid(folder, files, validator):
    invalid = sorted(path for path in files if path.startswith("data/invalid_input/"))
    wanted = sorted(["data/invalid_input/01-repeated.in"] + [p for p in CURRENT_FRAME if "invalid_input" in p]
                    + [f"data/invalid_input/{group}/{name}.in" for group, name in BROKEN.items()])
    if invalid != wanted:
        fail(f"2025-09: data/invalid_input holds {invalid}, not {wanted}")
    for group, name in BROKEN.items():
        data = files.get(f"data/invalid_input/{group}/{name}.in", b"")
        with open(os.path.join(folder, "data", "secret", "full", name + ".in"), "rb") as file:
            if file.read() != data:
                fail(f"2025-09: invalid_input/{group}/{name}.in is not the secret case {name}")
        statuses = (validator_status(validator, data, []), validator_status(validator, data, FLAGS[group]))
        if statuses != (42, 43):
            fail(f"2025-09: invalid_input/{group}/{name}.in gets {statuses} without and with {FLAGS[group]}, "
                 "not (42, 43)")


def check_zip(zip_path, legacy_folder):
    """The zip: the legacy package with every link a real copy."""
    with zipfile.ZipFile(zip_path) as archive:
        for group, names in GROUPS.items():
            for name in names:
                for ending in (".in", ".ans"):
                    entry = f"data/secret/{group}/{name}{ending}"
                    info = archive.getinfo(entry) if entry in archive.namelist() else None
                    with open(os.path.join(legacy_folder, entry), "rb") as file:
                        real = file.read()
                    if info is None or (info.external_attr >> 16) & 0o170000 != 0o100000 \
                            or archive.read(entry) != real:
                        fail(f"zip: {entry} is not a real copy of the case")
        for path, text in LEGACY_FRAME.items():
            if archive.read(path) != text.encode():
                fail(f"zip: {path} differs from the legacy package's")


def main():
    work = tempfile.mkdtemp(prefix="scoring-package-test.")
    os.environ["TMPDIR"] = work
    try:
        with open(os.path.join(work, "plan"), "w") as file:
            file.write(PLAN)
        made = run(MAKE_SET, "--build", BUILD, "plan", "set", cwd=work)
        if made.returncode != 0:
            fail(f"make-set: {made.stderr.decode()}")
            return
        subs = os.path.join(work, "subs")
        os.makedirs(os.path.join(subs, "accepted"))
        shutil.copy(RIGHT, os.path.join(subs, "accepted", "right.py"))
        candidate(os.path.join(subs, "partially_accepted", "small_only.py"), "n <= 5", "@EXPECTED_SCORE@: 40")
        candidate(os.path.join(subs, "partially_accepted", "slow_cycles.py"), "True", "@EXPECTED_SCORE@: 30",
                  slow="m >= n")
        candidate(os.path.join(subs, "partially_accepted", "crash_cycles.py"), "True", "@EXPECTED_SCORE@: 30",
                  crash="m >= n")
        candidate(os.path.join(subs, "wrong_answer", "never.py"), "False")
        # Wrong, yet right on the trees: accepted in part, to verifyproblem.
        candidate(os.path.join(subs, "wrong_answer", "trees_too.py"), "m < n")

        result = run(PACKAGE, "--build", BUILD, "--submissions", "subs", "--time-limit", "1", "set", "out", cwd=work)
        if result.returncode != 0:
            fail(f"package exited {result.returncode}: {result.stderr.decode()}")
            return
        if not result.stdout.decode().startswith("package: made tambril in out: 2025-09/tambril/, legacy/tambril/ and "
                                                 "legacy/tambril.zip, scoring: 3 subtasks as test groups; "
                                                 "3 secret tests, 1 invalid input, 6 submissions"):
            fail(f"package said {result.stdout.decode()!r}")
        legacy_folder = os.path.join(work, "out", "legacy", "tambril")
        current_folder = os.path.join(work, "out", "2025-09", "tambril")
        legacy, current = tree(legacy_folder), tree(current_folder)
        validator = os.path.join(work, "validator")
        built = run(*JUDGES_CXX, "-o", validator, os.path.join(current_folder, "input_validators", "validator.cpp"))
        if built.returncode != 0:
            fail(f"the package's validator does not compile: {built.stderr.decode()}")
            return

        for path, text in LEGACY_FRAME.items():
            if legacy.get(path) != text.encode():
                fail(f"legacy: {path} is {legacy.get(path)!r}")
        for path, text in CURRENT_FRAME.items():
            if current.get(path) != text.encode():
                fail(f"2025-09: {path} is {current.get(path)!r}")
        yaml_files = sorted(p for p in current if p.startswith("data/") and p.endswith(".yaml"))
        if yaml_files != sorted(CURRENT_FRAME):
            fail(f"2025-09: its group files are {yaml_files}")
        if b"type: scoring\n" not in legacy["problem.yaml"] or b"type: scoring\n" not in current["problem.yaml"] \
                or b"grading:\n  objective: max\n  show_test_data_groups: true\n" not in legacy["problem.yaml"]:
            fail("problem.yaml does not declare a scoring problem")
        for version, folder, files in (("legacy", legacy_folder, legacy), ("2025-09", current_folder, current)):
            check_groups(version, folder, files, validator, os.path.join(work, "set"))
            check_links(version, folder, files)
            if cases_of(files, "data/sample") != ["01-example"]:
                fail(f"{version}: the sample is not a group of its own")
        check_invalid(current_folder, current, validator)
        check_zip(os.path.join(work, "out", "legacy", "tambril.zip"), legacy_folder)

        with open(os.path.join(subs, "partially_accepted", "small_only.py"), "rb") as file:
            small_only = file.read()
        placed = {"legacy": sorted(p for p in legacy if p.startswith("submissions/")),
                  "2025-09": sorted(p for p in current if p.startswith("submissions/"))}
        with zipfile.ZipFile(os.path.join(work, "out", "legacy", "tambril.zip")) as archive:
            placed["zip"] = sorted(p for p in archive.namelist() if p.startswith("submissions/"))
        wanted = {"legacy": ["submissions/accepted/right.py", "submissions/partially_accepted/crash_cycles.py",
                             "submissions/partially_accepted/slow_cycles.py",
                             "submissions/partially_accepted/small_only.py",
                             "submissions/partially_accepted/trees_too.py", "submissions/wrong_answer/never.py"],
                  "2025-09": ["submissions/accepted/right.py", "submissions/rejected/crash_cycles.py",
                              "submissions/submissions.yaml",
                              "submissions/time_limit_exceeded/slow_cycles.py", "submissions/wrong_answer/never.py",
                              "submissions/wrong_answer/small_only.py", "submissions/wrong_answer/trees_too.py"],
                  "zip": ["submissions/accepted/right.py", "submissions/partially_accepted/crash_cycles.py",
                          "submissions/partially_accepted/slow_cycles.py",
                          "submissions/partially_accepted/small_only.py", "submissions/wrong_answer/never.py",
                          "submissions/wrong_answer/trees_too.py"]}
        if placed != wanted:
            fail(f"the submissions are placed so: {placed}")
        note = ("package: note: submissions/wrong_answer/trees_too.py scores 30 on the set (trees): a scoring problem "
                "accepts it in part, so the legacy folder has it in partially_accepted/\n")
        if note not in result.stderr.decode():
            fail(f"no note {note!r}: {result.stderr.decode()!r}")
        if legacy.get("submissions/partially_accepted/small_only.py") != small_only or \
                current.get("submissions/wrong_answer/small_only.py") != small_only:
            fail("a partial solution is not packed whole, its @EXPECTED_SCORE@ line with it")
        if current.get("submissions/submissions.yaml") != SUBMISSIONS_YAML.encode():
            fail(f"2025-09: submissions.yaml is {current.get('submissions/submissions.yaml')!r}")

        again = run(PACKAGE, "--build", BUILD, "--submissions", "subs", "--time-limit", "1", "set", "again", cwd=work)
        if again.returncode != 0 or tree(os.path.join(work, "again")) != tree(os.path.join(work, "out")):
            fail("the same set does not make the same bytes twice")

        # A declared score that the runs do not get: left out of both, with a note.
        candidate(os.path.join(subs, "partially_accepted", "small_only.py"), "n <= 5", "@EXPECTED_SCORE@: 30")
        wrong = run(PACKAGE, "--build", BUILD, "--submissions", "subs", "--time-limit", "1", "set", "new", cwd=work)
        said = wrong.stderr.decode()
        note = ("package: note: subs/partially_accepted/small_only.py states a score of 30 (line 2) but gets 40 on "
                "the set (subtasks passed: tiny): left out of the packages\n")
        left = tree(os.path.join(work, "new"))
        if wrong.returncode != 0 or note not in said or any("small_only" in path for path in left) or \
                b"small_only" in left.get("2025-09/tambril/submissions/submissions.yaml", b"") or \
                "legacy/tambril/submissions/partially_accepted/slow_cycles.py" not in left:
            fail(f"a wrong declared score: exit {wrong.returncode}: {said!r}")

        # Without its subtasks file the set makes a pass-fail package.
        os.remove(os.path.join(work, "set", "subtasks.json"))
        plain = run(PACKAGE, "--build", BUILD, "--submissions", "subs", "--time-limit", "1", "set", "plain", cwd=work)
        files = tree(os.path.join(work, "plain", "2025-09", "tambril"))
        if plain.returncode != 0 or b"type: pass-fail\n" not in files.get("problem.yaml", b"") \
                or cases_of(files, "data/secret") != ["01-square", "02-line", "03-long"] \
                or any("partially_accepted" in p or p.endswith("yaml") and p != "problem.yaml" for p in files):
            fail(f"a set without subtasks does not make a pass-fail package: {plain.stderr.decode()}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
if failures:
    sys.exit(1)
print("scoring package test passed: groups and points, flags, links and copies, submissions, invalid inputs, "
      "same bytes")
