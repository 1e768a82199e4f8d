"""The features a subtask's constraints rule out, held to real inputs:
seeded random tasks made under each constraint (random_task's constraint
words), their features as check-tests --json tells them and their figures
as input_validator --figures does. Each input is taken with the tightest
subtask it meets (its own N, M and marked count, and every property it
has): no feature that subtask's constraints rule out may be among the
input's. Each input is there in a second layout too, its marks on N's line,
which tambril reads otherwise: its loop then runs on other marks and edges. Every rule must apply to some input, and features kept on
purpose (a connected graph may be one vertex, or unmarked) must show up
under their constraints.
    subtask_features_test.py BUILD_DIR SOURCE_DIR"""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

build, source = (os.path.abspath(path) for path in sys.argv[1:3])
sys.path.insert(0, os.path.join(source, "tools"))
from workbench.testset.subtask_features import RULES, bounds_of, ruled_out  # noqa: E402
from workbench.testset.canonical import canonical  # noqa: E402
from workbench.testset.subtasks import Subtask, parse  # noqa: E402

RANDOM_TASK = os.path.join(build, "tools", "random_task")
VALIDATOR = os.path.join(build, "tools", "input_validator")
SHAPES = ("random", "path", "tree", "bipartite", "forest")
# Constraint words each rule needs, alone and together.
CONSTRAINTS = ((), ("forest",), ("bipartite",), ("connected",), ("no_isolated",), ("max_marked=0",),
               ("max_marked=1",), ("connected", "bipartite"), ("connected", "bipartite", "max_marked=1"),
               ("connected", "forest", "max_marked=1"), ("no_isolated", "max_marked=1"),
               ("connected", "max_marked=0"), ("no_isolated", "bipartite"), ("forest", "no_isolated"))
# Features that constraints allow, though they look as if they did not:
# each must be had by some input meeting them.
KEPT = ((("connected",), "isolated"),             # N = 1
        (("connected",), "isolated_marked"),
        (("connected",), "m_min"),
        (("connected",), "unmarked_component"),   # no mark at all
        (("connected", "bipartite"), "known_difference"),
        (("max_marked=1",), "marks_all"),
        (("max_marked=1",), "known_difference"),
        (("max_marked=1",), "odd_wins"),
        (("connected", "bipartite", "max_marked=1"), "period_1"),
        (("no_isolated",), "loop_1"),
        (("no_isolated",), "initial_wins"),
        (("max_marked=0",), "loop_4"))             # edge ends read as marks

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def tightest(figures):
    """The subtask with the input's own bounds and every property it has."""
    words = [f"max_n={figures['n']}", f"max_m={figures['m']}", f"max_marked={figures['marked']}"]
    words += [word for word in ("forest", "bipartite", "connected") if figures[word]]
    words += ["no_isolated"] if figures["isolated"] == 0 else []
    return parse(["tightest", "1"] + words, 0)


def meets(words, figures):
    subtask = parse(["kept", "1"] + list(words), 0)
    assert isinstance(subtask, Subtask), subtask
    return subtask.met_by(figures)


def make_inputs(folder):
    chooser = random.Random(20270104)
    made = 0
    for constraints in CONSTRAINTS:
        for shape in SHAPES:
            for _ in range(5):
                n = chooser.choice((1, 2, 3, 4, 5, chooser.randint(6, 14)))
                least = n - 1 if "connected" in constraints else 0
                if "no_isolated" in constraints:
                    n = max(n, 2)
                    least = max(least, (n + 1) // 2)
                m = chooser.choice((0, least, chooser.randint(least, max(least, 2 * n))))
                m = max(m, least)
                seed = chooser.randint(1, 10 ** 6)
                done = subprocess.run([RANDOM_TASK, str(seed), str(n), str(m), shape, *constraints],
                                      capture_output=True)
                if done.returncode != 0:
                    failures.append(f"random_task {seed} {n} {m} {shape} {' '.join(constraints)}: "
                                    f"{done.stderr.decode().strip()}")
                    continue
                lines = done.stdout.split(b"\n")
                for data in (done.stdout, b"\n".join([lines[0] + b" " + lines[1]] + lines[2:])):
                    made += 1
                    with open(os.path.join(folder, f"{made:03}.in"), "wb") as file:
                        file.write(data)
    return made


def main():
    work = tempfile.mkdtemp(prefix="subtask-features-test.")
    try:
        folder = os.path.join(work, "inputs")
        os.mkdir(folder)
        made = make_inputs(folder)
        report = os.path.join(work, "report.json")
        done = subprocess.run([os.path.join(source, "tools", "check-tests"), "--build", build, "--jobs", "4",
                               "--json", report, folder], capture_output=True, text=True)
        # tambril's answers differ on some of the second layout's files: exit 1.
        if done.returncode not in (0, 1) or not os.path.exists(report):
            print(done.stdout[-2000:], done.stderr[-2000:], file=sys.stderr)
            sys.exit(f"FAIL: check-tests exited {done.returncode} on the random inputs")
        rows = json.load(open(report, encoding="utf-8"))["inputs"]
        check(len(rows) == made, f"{len(rows)} rows for {made} inputs")
        inputs = []
        for row in rows:
            # The validator reads one layout only, as make-set gives it.
            with open(row["file"], "rb") as file:
                given = subprocess.run([VALIDATOR, "--figures"], input=canonical(file.read()), capture_output=True)
            check(given.returncode == 42, f"{row['file']}: input_validator --figures exits {given.returncode}")
            if given.returncode == 42:
                inputs.append((os.path.basename(row["file"]), json.loads(given.stdout), set(row["features"])))

        applied = set()
        for name, figures, features in inputs:
            bounds = bounds_of(tightest(figures))
            for index, (_, applies, _, _) in enumerate(RULES):
                if applies(bounds):
                    applied.add(index)
            for feature, reason in ruled_out(tightest(figures)):
                check(feature not in features, f"{name} {figures} has {feature}, ruled out by {reason}")
        for index, (words, _, features, _) in enumerate(RULES):
            check(index in applied, f"no input meets the rule {words} -> {', '.join(features)}")
        for words, feature in KEPT:
            check(feature not in dict(ruled_out(parse(["kept", "1"] + list(words), 0))),
                  f"{feature} is ruled out by {' '.join(words)}")
            check(any(meets(words, figures) and feature in features for _, figures, features in inputs),
                  f"no input meeting {' '.join(words)} has {feature}")
        print(f"{len(inputs)} random inputs, {len(RULES)} rules, {len(KEPT)} kept features")
    finally:
        shutil.rmtree(work)
    if failures:
        print("\n".join(f"FAIL: {failure}" for failure in failures), file=sys.stderr)
        sys.exit(1)
    print("subtask features: all passed")


main()
