#!/usr/bin/env python3
"""tambril-gen end to end: what its files are, as the project's own tools
read them (tools/check-tests with the built solvers, tambril-explain), the
same bytes for the same arguments, its refusals and its failed writes.

    gen_test.py BUILD_DIR SOURCE_DIR PART

PART is one of: features, long_transient, late_answer, families, layouts, bytes,
refusals, writes."""

import json
import os
import subprocess
import sys
import tempfile

BUILD, SOURCE, PART = sys.argv[1:4]
GEN = os.path.join(BUILD, "gen", "tambril-gen")
EXPLAIN = os.path.join(BUILD, "explain", "tambril-explain")
CHECK_TESTS = os.path.join(SOURCE, "tools", "check-tests")
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(SOURCE, "tests", "tools"))
import check_json_schema  # noqa: E402

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def gen(*arguments):
    """(status, stdout bytes, stderr text) of one run."""
    run = subprocess.run([GEN, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return run.returncode, run.stdout, run.stderr.decode()


def lines(*arguments):
    status, out, err = gen(*arguments)
    if status != 0:
        raise SystemExit(f"tambril-gen {' '.join(arguments)} exited {status}: {err}")
    return out.decode().split()


def explain(path):
    run = subprocess.run([EXPLAIN, "--json", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if run.returncode not in (0, 1):
        raise SystemExit(f"tambril-explain {path} exited {run.returncode}: {run.stderr.decode()}")
    return json.loads(run.stdout)


def check_tests(folder):
    """check-tests' JSON rows of every input in the folder, by file name."""
    report = os.path.join(folder, "..", os.path.basename(folder) + ".json")
    subprocess.run([CHECK_TESTS, "--build", BUILD, "--jobs", "2", "--json", report, folder],
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    with open(report) as file:
        doc = json.load(file)
    for problem in check_json_schema.problems(doc):
        fail(f"{report}: {problem}")
    return {os.path.basename(row["file"]): row for row in doc["inputs"]}


def write(folder, name, arguments):
    """Writes the file of these arguments as folder/name; False when refused (exit 2)."""
    status, out, err = gen(*arguments)
    if status == 2:
        if out:
            fail(f"{' '.join(arguments)}: refused, yet wrote {len(out)} bytes")
        return False
    if status != 0:
        fail(f"{' '.join(arguments)}: exit {status}: {err}")
        return False
    with open(os.path.join(folder, name), "wb") as file:
        file.write(out)
    return True


def features(work):
    """Every feature kind has its feature on every size and seed it accepts:
    the smallest sizes (each kind refuses those it cannot make), a middle one,
    edge counts near the least, every layout read the same by both programs,
    and a few of the largest sizes; and each valid file is one that
    check-tests finds in order."""
    kinds = lines("--features")
    folder = os.path.join(work, "set")
    os.mkdir(folder)
    sizes = (1, 2, 3, 4, 5, 6, 7, 13)
    for kind in kinds:
        # A kind that makes some size makes every larger one (n_min makes N = 1 alone).
        accepted = [write(folder, f"{kind}@n{n}.in", [kind, f"n={n}", f"seed={4 + n}"]) for n in sizes]
        if kind != "n_min" and True in accepted and False in accepted[accepted.index(True):]:
            fail(f"{kind} makes n={sizes[accepted.index(True)]} but refuses a larger n: {accepted}")
        calls = [[f"seed={seed}"] for seed in (1, 2, 3)]
        calls += [[f"m={m}", "seed=6"] for m in (0, 1, 2, 3, 9)]
        calls += [[f"layout={layout}", "seed=7"]
                  for layout in ("crlf", "spaces", "split_edges", "plus")]
        if not write(folder, f"{kind}@default.in", [kind]):
            fail(f"{kind} refuses its own defaults")
        for number, arguments in enumerate(calls):
            name = f"{kind}@{number}.in"
            write(folder, name, [kind, *arguments])
    for kind, arguments in (("n_max", ["m=200000", "seed=2"]), ("m_max", ["n=633"]), ("m_max", ["seed=3"]),
                            ("error_201_sum", ["n=2000", "m=100000"]), ("tambril_wraps", ["n=400", "m=20000"]),
                            ("odd_cycle", ["n=2000", "m=150000"])):
        name = f"{kind}@large-{'-'.join(arguments)}.in"
        if not write(folder, name, [kind, *arguments]):
            fail(f"{kind} {' '.join(arguments)} refused")
    rows = check_tests(folder)
    if len(rows) != len(os.listdir(folder)):
        fail(f"check-tests judged {len(rows)} of {len(os.listdir(folder))} files")
    for name, row in sorted(rows.items()):
        kind = name.split("@")[0]
        if kind not in row["features"]:
            fail(f"{name} lacks {kind}; it has {row['features']}")
        # A valid file is one that a set which passes can hold.
        if row["solution"]["verdict"] == "answer" and row["problem"]:
            fail(f"{name} is a problem to check-tests: tambril {row['tambril']['text']}, {row['agreement']}")
    print(f"features: {len(rows)} files, each with its kind's feature, the valid ones in order")


def long_transient(work):
    """The answer is reached only after more than 1000 steps, on both solvers."""
    for arguments in ([], ["seed=2"], ["n=1004"], ["n=2000", "seed=3"]):
        path = os.path.join(work, "long.in")
        if not write(work, "long.in", ["long_transient", *arguments]):
            fail(f"long_transient {arguments} refused")
            continue
        document = explain(path)
        answer = document["solution"]["answer"]
        counts = document["steps"]["counts"]
        if not document["both_answer"] or document["tambril"]["answer"] != answer:
            fail(f"long_transient {arguments}: the solvers do not both answer {answer}")
        elif counts.index(answer) <= 1000:
            fail(f"long_transient {arguments}: the answer {answer} is reached at step {counts.index(answer)}")
    print("long_transient: the answer comes after more than 1000 steps")


def late_answer(work):
    """The answer, every vertex, first comes at step 2n - 4, the latest any
    file of n vertices allows, on both solvers."""
    for arguments, n in (([], 2000), (["n=1003"], 1003), (["n=1500", "seed=4"], 1500)):
        path = os.path.join(work, "late.in")
        if not write(work, "late.in", ["late_answer", *arguments]):
            fail(f"late_answer {arguments} refused")
            continue
        document = explain(path)
        counts = document["steps"]["counts"] if document["both_answer"] else []
        if document["solution"]["answer"] != n or document["tambril"]["answer"] != n:
            fail(f"late_answer {arguments}: the solvers answer {document['solution']} {document['tambril']}, not {n}")
        elif counts.index(n) != 2 * n - 4:
            fail(f"late_answer {arguments}: the answer {n} first comes at step {counts.index(n)}, not {2 * n - 4}")
    print("late_answer: the answer first comes at step 2n - 4")


def summary(document):
    """What a family's file is made of, as tambril-explain sees it."""
    graph = document["graph"]
    components = sorted((c["size"], c["two_coloured"]) for c in graph["components"])
    return {"vertices": graph["vertices"], "edges": graph["edges"], "marked": graph["marked"],
            "isolated": graph["isolated"], "components": components}


# Family call -> what it must be: vertices, edges, marks, isolated vertices,
# and the components with edges as (size, two-coloured), smallest first.
FAMILIES = [
    ("path n=7 marks=end", 7, 6, 1, 0, [(7, True)]),
    ("path n=1 marks=all", 1, 0, 1, 1, []),
    ("cycle n=7 marks=none", 7, 7, 0, 0, [(7, False)]),
    ("cycle n=8 marks=side", 8, 8, 4, 0, [(8, True)]),
    ("star n=9 marks=end", 9, 8, 1, 0, [(9, True)]),
    ("star n=9 marks=side", 9, 8, 1, 0, [(9, True)]),
    ("complete n=5 marks=count count=2", 5, 10, 2, 0, [(5, False)]),
    ("complete n=632 marks=count count=3", 632, 199396, 3, 0, [(632, False)]),
    ("bipartite a=3 b=5 marks=side", 8, 15, 3, 0, [(8, True)]),
    ("grid rows=3 cols=4 marks=side", 12, 17, 6, 0, [(12, True)]),
    ("grid rows=1 cols=1 marks=all", 1, 0, 1, 1, []),
    ("torus rows=3 cols=4 marks=all", 12, 24, 12, 0, [(12, False)]),
    ("torus rows=4 cols=6 marks=side", 24, 48, 12, 0, [(24, True)]),
    ("tree n=30 marks=end", 30, 29, 1, 0, [(30, True)]),
    ("forest n=20 trees=20 marks=all", 20, 0, 20, 20, []),
    ("components n=12 parts=3 m=9 marks=none", 12, 9, 0, 0, [(4, True), (4, True), (4, True)]),
    ("components n=9 parts=2 m=16 marks=none", 9, 16, 0, 0, [(4, False), (5, False)]),
    ("random n=2000 m=200000 marks=random density=0", 2000, 200000, 0, None, None),
    ("random n=40 m=780 marks=random density=100", 40, 780, 40, 0, [(40, False)]),
]


def families(work):
    for call, vertices, edges, marked, isolated, components in FAMILIES:
        for seed in (1, 2):
            arguments = call.split() + [f"seed={seed}"]
            if not write(work, "family.in", arguments):
                fail(f"{call} refused")
                continue
            document = explain(os.path.join(work, "family.in"))
            if not document["both_answer"]:
                fail(f"{call}: not valid for both solvers: {document['solution']} {document['tambril']}")
                continue
            got = summary(document)
            expected = {"vertices": vertices, "edges": edges, "marked": marked, "isolated": isolated,
                        "components": components}
            for key, value in expected.items():
                if value is not None and got[key] != value:
                    fail(f"{' '.join(arguments)}: {key} is {got[key]}, expected {value}")
    # The forest's trees: as many components (with edges or alone) as trees.
    for trees in (1, 4, 9):
        write(work, "forest.in", ["forest", "n=40", f"trees={trees}"])
        got = summary(explain(os.path.join(work, "forest.in")))
        if got["edges"] != 40 - trees or len(got["components"]) + got["isolated"] != trees:
            fail(f"forest n=40 trees={trees}: {got}")
    print(f"families: {len(FAMILIES)} calls as built")


def layouts(work):
    """Layouts read the same give the canonical file's readings; the others
    are read as their help says."""
    base = ["random", "n=9", "m=12", "seed=3"]
    write(work, "canonical.in", base)
    canonical = explain(os.path.join(work, "canonical.in"))
    for layout in ("crlf", "cr", "spaces", "marks_lines", "split_edges", "zeros", "plus"):
        write(work, "layout.in", base + [f"layout={layout}"])
        document = explain(os.path.join(work, "layout.in"))
        if not document["graph"] or not document["graph"]["same_reading"]:
            fail(f"layout={layout}: not read the same by both solvers")
        elif document["solution"] != canonical["solution"] or document["graph"] != canonical["graph"]:
            fail(f"layout={layout}: another graph than the canonical file's")
    # The largest kinds draw their edges as they write them, except where a
    # layout needs them kept: the graph is the same either way.
    plain = ["marks_none", "n=300", "m=2000", "seed=4"]
    write(work, "drawn.in", plain)
    drawn = explain(os.path.join(work, "drawn.in"))
    for layout in ("spaces", "split_edges", "zeros"):
        write(work, "kept.in", plain + [f"layout={layout}"])
        if explain(os.path.join(work, "kept.in"))["graph"] != drawn["graph"]:
            fail(f"{' '.join(plain)} layout={layout}: another graph than the canonical file's")
    different = {
        # layout: (solution's verdict, tambril's verdict, tambril reads the same)
        "one_line": ("answer", "answer", False),
        "marks_after_n": ("answer", None, False),
        "edge_on_m_line": ("answer", "error", False),
        "two_edges_a_line": ("answer", "error", False),
        "ctrlz": ("rejected", "answer", None),
    }
    for layout, (solution, tambril, same) in different.items():
        write(work, "layout.in", base + [f"layout={layout}"])
        document = explain(os.path.join(work, "layout.in"))
        if document["solution"]["verdict"] != solution:
            fail(f"layout={layout}: solution's verdict {document['solution']['verdict']}")
        if tambril and document["tambril"]["verdict"] != tambril:
            fail(f"layout={layout}: tambril's verdict {document['tambril']['verdict']}")
        # Not read the same: tambril stops, or reads other edges.
        if same is False and (document["graph"] or {}).get("same_reading", False) is not False:
            fail(f"layout={layout}: tambril reads the same graph")
        if layout == "ctrlz" and document["solution"]["rule"]["line"] != 88:
            fail(f"layout=ctrlz: solution breaks line {document['solution']['rule']['line']}, not 88")
        if layout == "ctrlz" and document["tambril"]["answer"] != canonical["tambril"]["answer"]:
            fail("layout=ctrlz: tambril answers otherwise than on the canonical file")
    print("layouts: read as documented")


def bytes_pinned(work):
    """The same arguments give the same bytes, on every run and every build:
    small files pinned in golden/, a large one by its checksum."""
    with open(os.path.join(HERE, "golden", "calls.txt")) as file:
        calls = [line.split() for line in file if line.strip() and not line.startswith("#")]
    for name, *arguments in calls:
        status, out, err = gen(*arguments)
        with open(os.path.join(HERE, "golden", name), "rb") as file:
            pinned = file.read()
        if status != 0 or out != pinned:
            fail(f"{' '.join(arguments)} (golden/{name}): exit {status}, {len(out)} bytes differ from the pinned "
                 f"{len(pinned)}: {err}")
    import hashlib
    for arguments, digest in ((["m_max", "seed=11"], LARGE_DIGEST),):
        first, second = gen(*arguments)[1], gen(*arguments)[1]
        if first != second:
            fail(f"{' '.join(arguments)} differs from one run to the next")
        if hashlib.sha256(first).hexdigest() != digest:
            fail(f"{' '.join(arguments)}: sha256 {hashlib.sha256(first).hexdigest()}, pinned {digest}")
    # Another seed, another file; a layout changes the bytes, not the graph.
    if gen("random", "seed=1")[1] == gen("random", "seed=2")[1]:
        fail("seeds 1 and 2 give the same file")
    print(f"bytes: {len(calls)} golden files and a large one as pinned")


LARGE_DIGEST = "9c2c1a1f89b25981511cde6adbbfb7256c08648635e750bf6d56f2fa88adea50"

# Arguments -> the start of the reason on standard error.
REFUSALS = [
    ([], "no kind"),
    (["--verbose"], "unknown option --verbose"),
    (["spiral"], "unknown kind 'spiral'"),
    (["path", "n"], "'n' is not NAME=VALUE"),
    (["path", "=3"], "'=3' is not NAME=VALUE"),
    (["path", "n=3", "n=4"], "n is given twice"),
    (["path", "n=2001"], "path: n=2001: this kind needs n from 1 to 2000"),
    (["path", "n=0"], "path: n=0: this kind needs n from 1 to 2000"),
    (["path", "n=ten"], "path: n=ten: not a whole number"),
    (["path", "n=+5"], "path: n=+5: not a whole number"),
    (["path", "n="], "path: n=: not a whole number"),
    (["path", "n=99999999999999999999"], "path: n=99999999999999999999: not a whole number"),
    (["path", "m=3"], "path takes no m"),
    (["path", "marks=half"], "path: marks=half: marks is one of none, all, end, side, random, count"),
    (["path", "marks=end", "density=5"], "path: density= goes with marks=random"),
    (["path", "count=5"], "path: count= goes with marks=count"),
    (["path", "marks=count", "count=11"], "path: count=11: this kind needs count from 0 to 10"),
    (["path", "layout=fancy"], "path: layout=fancy: layout is one of canonical, crlf"),
    (["path", "seed=-1"], "path: seed=-1: the seed is a whole number"),
    (["path", "seed=18446744073709551616"], "path: seed=18446744073709551616: the seed is a whole number"),
    (["random", "n=5", "m=11"], "random: m=11: this kind needs m from 0 to 10"),
    (["random", "n=2000", "m=200001"], "random: m=200001: this kind needs m from 0 to 200000"),
    (["cycle", "n=2"], "cycle: n=2: this kind needs n from 3 to 2000"),
    (["complete", "n=633"], "complete: n=633: this kind needs n from 1 to 632"),
    (["bipartite", "a=1000", "b=1001"], "bipartite: b=1001: this kind needs b from 1 to 200"),
    (["torus", "rows=2"], "torus: rows=2: this kind needs rows from 3 to 666"),
    (["grid", "rows=40", "cols=51"], "grid: cols=51: this kind needs cols from 1 to 50"),
    (["forest", "n=5", "trees=6"], "forest: trees=6: this kind needs trees from 1 to 5"),
    (["components", "n=9", "parts=2", "m=17"], "components: m=17: this kind needs m from 7 to 16"),
    (["n_min", "n=2"], "n_min: n=2: this kind needs n=1"),
    (["n_max", "n=1999"], "n_max: n=1999: this kind needs n=2000"),
    (["m_max", "n=632"], "m_max: n=632: this kind needs n from 633 to 2000"),
    (["m_min", "m=1"], "m_min: m=1: this kind needs m=0"),
    (["odd_cycle", "n=2"], "odd_cycle: n=2: this kind needs n from 3 to 2000"),
    (["odd_cycle", "n=5", "m=2"], "odd_cycle: m=2: this kind needs m from 3 to 10 with n=5"),
    (["connected", "n=6", "m=4"], "connected: m=4: this kind needs m from 5 to 15 with n=6"),
    (["components_many", "n=3"], "components_many: n=3: this kind needs n from 4 to 2000"),
    (["reading_differs", "m=0"], "reading_differs: m=0: this kind needs m from 1 to 45 with n=10"),
    (["reading_differs", "layout=crlf"], "reading_differs takes no layout"),
    (["odd_cycle", "layout=one_line"], "odd_cycle: layout=one_line: layout is one of canonical"),
    (["tambril_wraps", "n=5"], "tambril_wraps: n=5: this kind needs n from 6 to 2000"),
    (["long_transient", "n=1003"], "long_transient: n=1003: this kind needs n from 1004 to 2000"),
    (["late_answer", "n=1002"], "late_answer: n=1002: this kind needs n from 1003 to 2000 (its answer comes at"),
    (["late_answer", "m=1999"], "late_answer: m=1999: this kind needs m=2000 (a path and a triangle)"),
    (["marks_above_1", "value=256"], "marks_above_1: value=256: this kind needs value from 2 to 255"),
    (["rule_60", "value=2000"], "rule_60: value=2000: the value must be a 32-bit number outside 1 to 2000"),
    (["rule_60", "value=2147483648"], "rule_60: value=2147483648: the value must be a 32-bit number"),
    (["rule_63", "value=1"], "rule_63: value=1: the value must be a 32-bit number other than 0 and 1"),
    (["rule_66", "value=200000"], "rule_66: value=200000: the value must be a 32-bit number outside 0 to 200000"),
    (["rule_70", "m=0"], "rule_70: m=0: this kind needs m from 1 to 45 with n=10"),
    (["rule_72", "n=5", "value=5"], "rule_72: value=5: the value must be a 32-bit number outside 1 to n"),
    (["rule_73", "n=1"], "rule_73: n=1: this kind needs n from 2 to 2000"),
    (["rule_74", "n=4", "m=1"], "rule_74: m=1: this kind needs m from 2 to 6 with n=4"),
    (["rule_88", "how=twice"], "rule_88: how=twice: how is one of edge, number, ctrlz"),
    (["error_201_sum", "n=257"], "error_201_sum: n=257: this kind needs n from 258 to 2000"),
]


def refusals(work):
    for arguments, reason in REFUSALS:
        status, out, err = gen(*arguments)
        if status != 2 or out or not err.startswith("tambril-gen: " + reason) or err.count("\n") != 1:
            fail(f"tambril-gen {' '.join(arguments)}: exit {status}, {len(out)} bytes out, stderr {err!r}; "
                 f"expected exit 2 and 'tambril-gen: {reason}'")
    # Every kind and layout named in the help, and --list names every kind.
    status, out, err = gen("--help")
    help_text = out.decode()
    kinds = lines("--list")
    for word in kinds + ["canonical", "crlf", "one_line", "ctrlz", "marks=side", "seed=S"]:
        if word not in help_text:
            fail(f"--help does not mention {word}")
    if status != 0 or not set(lines("--features")) < set(kinds) or "long_transient" not in kinds:
        fail(f"--help exit {status}, or --features not among --list")
    # Each kind's row shows its arguments as a call takes them: copied from
    # --help, the call makes a file.
    rows = {}
    for line in help_text.splitlines():
        words = line.split()
        if line.startswith("  ") and words and words[0] in kinds and words[0] not in rows:
            arguments = []
            for word in words[1:]:
                if "=" not in word:
                    break
                arguments.append(word)
            rows[words[0]] = arguments
    if sorted(rows) != sorted(kinds):
        fail(f"--help has no row for {sorted(set(kinds) - set(rows))}")
    for kind, arguments in rows.items():
        status, out, err = gen(kind, *arguments)
        if status != 0 or not out:
            fail(f"--help shows '{kind} {' '.join(arguments)}', which tambril-gen refuses: exit {status}, {err.strip()}")
    print(f"refusals: {len(REFUSALS)} refused with their reasons")


def writes(work):
    """A write that fails is exit 1 with the reason: a full disk, a closed pipe."""
    if os.path.exists("/dev/full"):
        with open("/dev/full", "wb") as full:
            run = subprocess.run([GEN, "path"], stdout=full, stderr=subprocess.PIPE)
        if run.returncode != 1 or run.stderr.decode() != "tambril-gen: cannot write the output: No space left on device\n":
            fail(f"/dev/full: exit {run.returncode}, stderr {run.stderr!r}")
    # The reader takes one byte and closes the pipe; the file is 2 MB.
    generator = subprocess.Popen([GEN, "m_max"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    generator.stdout.read(1)
    generator.stdout.close()
    status = generator.wait()
    err = generator.stderr.read().decode()
    if status != 1 or err != "tambril-gen: cannot write the output: Broken pipe\n":
        fail(f"closed pipe: exit {status}, stderr {err!r}")
    print("writes: a full disk and a closed pipe are exit 1 with the reason")


PARTS = {"features": features, "long_transient": long_transient, "late_answer": late_answer, "families": families, "layouts": layouts,
         "bytes": bytes_pinned, "refusals": refusals, "writes": writes}

with tempfile.TemporaryDirectory(prefix="gen-test.") as scratch:
    PARTS[PART](scratch)
if failures:
    sys.exit(f"{len(failures)} failures")
