#!/usr/bin/env python3
"""The package's input validator on each rule at its bounds: the input it
accepts (exit 42, nothing said) and, for one value past each bound and each
break of the layout, exit 43 with the reason on standard error. Then its
subtask flags: each met at its edge and broken (43, the reason) by an input
the full limits accept, the first broken one named when several are; bad
arguments (exit 2, one line, the input unread); and --figures, exact on
small graphs and on the largest input, and agreeing with a plain count of
components and a two-colouring on random graphs; and inputs whose last
line starts at the end of the block the validator reads, from a file and
through a pipe.

  validator_test.py VALIDATOR
"""

import collections
import random
import subprocess
import sys
import tempfile

VALIDATOR = sys.argv[1]


def task(n, marks, edges, m=None):
    m = len(edges) if m is None else m
    lines = [str(n), " ".join(marks), str(m)] + [f"{x} {y}" for x, y in edges]
    return ("\n".join(lines) + "\n").encode()


LARGEST_N = task(2000, ["1"] * 2000, [(1, 2000)])
MOST_EDGES = task(633, ["0"] * 633, [(x, y) for x in range(1, 634) for y in range(x + 1, 634)][:200000])

ACCEPTED = [
    ("N = 1, no edge", b"1\n0\n0\n"),
    ("the example", b"5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n"),
    ("N = 2000", LARGEST_N),
    ("M = 200000", MOST_EDGES),
    ("two edges that share a vertex", b"3\n1 0 0\n2\n1 2\n3 2\n"),
]

REJECTED = [
    ("N = 0", b"0\n\n0\n", "line 1: N is 0, not in 1..2000"),
    ("N = 2001", task(2001, ["0"] * 2001, []), "line 1: N is 2001, not in 1..2000"),
    ("a mark of 2", b"3\n1 2 0\n0\n", "line 2: the mark of vertex 2 is 2, not in 0..1"),
    ("M = 200001", b"2\n0 0\n200001\n1 2\n", "line 3: M is 200001, not in 0..200000"),
    ("an end of 0", b"3\n1 0 0\n1\n0 2\n", "line 4: edge 1's first end is 0, not in 1..3"),
    ("an end of N + 1", b"3\n1 0 0\n1\n1 4\n", "line 4: edge 1's second end is 4, not in 1..3"),
    ("a loop", b"3\n1 0 0\n1\n2 2\n", "line 4: edge 1 joins vertex 2 to itself"),
    ("an edge twice, reversed", b"3\n1 0 0\n2\n1 2\n2 1\n", "line 5: edge 2 repeats the pair 2 1"),
    ("fewer edges than M", b"3\n1 0 0\n2\n1 2\n", "line 5: edge 2's first end expected, found the end of the input"),
    ("an edge after the last", b"3\n1 0 0\n1\n1 2\n2 3\n", "line 5: text after the last edge: '2'"),
    ("marks on two lines", b"3\n1 0\n0\n0\n", "line 2: one space expected after the mark of vertex 2, found a line end"),
    ("no M", b"2\n1 0\n", "line 3: M expected, found the end of the input"),
    ("a leading zero", b"2\n1 0\n01\n1 2\n", "line 3: M has a leading zero"),
    ("a plus sign", b"+2\n1 0\n0\n", "line 1: N expected, found '+'"),
    ("a minus zero", b"2\n1 -0\n0\n", "line 2: the mark of vertex 2 expected, found '-'"),
    ("two spaces", b"2\n1  0\n0\n", "line 2: the mark of vertex 2 expected, found a space"),
    ("a tab", b"2\n1\t0\n0\n", "line 2: one space expected after the mark of vertex 1, found a tab"),
    ("a carriage return", b"2\n1 0\r\n0\n", "line 2: a line end expected after the mark of vertex 2, found a carriage return"),
    ("no final line end", b"2\n1 0\n0", "line 3: a line end expected after M, found the end of the input"),
    ("a huge number", b"99999999999999999999\n", "line 1: N is a number of more than 10 digits, not in 1..2000"),
    ("a byte beyond ASCII", b"2\n1 0\n0\n\xc3\xaf", "line 4: text after the last edge: the byte 0xC3"),
    ("empty", b"", "line 1: the input is empty"),
]



def cycle(n):
    return [(v, v % n + 1) for v in range(1, n + 1)]


PATH = b"5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n"
TRIANGLE = task(3, ["1", "0", "0"], cycle(3))
SQUARE = task(4, ["1", "0", "0", "0"], cycle(4))
# A cycle whose last edge joins two trees grown apart: 1-2, 3-4, then 2-3.
SQUARE_FROM_TWO_TREES = task(4, ["0"] * 4, [(1, 2), (3, 4), (2, 3), (4, 1)])
# The 5-cycle 1 2 3 4 5 read as pieces that meet; only its last edge closes it.
PENTAGON_FROM_PIECES = task(5, ["0"] * 5, [(1, 2), (3, 4), (5, 1), (2, 3), (4, 5)])
# An even cycle first (no odd one yet), then a chord that makes two triangles.
SQUARE_THEN_CHORD = task(4, ["1", "0", "0", "0"], cycle(4) + [(1, 3)])
TWO_TREES = task(5, ["1", "0", "0", "0", "1"], [(1, 2), (4, 3), (5, 4)])
MATCHING = task(4, ["1", "0", "0", "1"], [(1, 2), (4, 3)])

# Inputs the full limits accept that one flag refuses: exit 43 and the reason
# under the flag, exit 42 without it.
FLAG_BROKEN = [
    ("N = 201", ["--max-n", "200"], task(201, ["0"] * 201, []), "line 1: N is 201, above --max-n 200"),
    ("N = 2", ["--max-n", "1"], b"2\n0 0\n0\n", "line 1: N is 2, above --max-n 1"),
    ("M = 4", ["--max-m", "3"], PATH, "line 3: M is 4, above --max-m 3"),
    ("one edge", ["--max-m", "0"], b"2\n1 0\n1\n1 2\n", "line 3: M is 1, above --max-m 0"),
    ("two marks", ["--max-marked", "1"], TWO_TREES, "line 2: 2 vertices are marked, above --max-marked 1"),
    ("one mark", ["--max-marked", "0"], PATH, "line 2: 1 vertex is marked, above --max-marked 0"),
    ("a triangle", ["--forest"], TRIANGLE, "--forest: the edge 3 1 closes a cycle"),
    ("an even cycle", ["--forest"], SQUARE, "--forest: the edge 4 1 closes a cycle"),
    ("a cycle joining two trees", ["--forest"], SQUARE_FROM_TWO_TREES, "--forest: the edge 4 1 closes a cycle"),
    ("a cycle, then more edges", ["--forest"], task(4, ["0"] * 4, [(1, 2), (2, 3), (1, 3), (3, 4)]),
     "--forest: the edge 1 3 closes a cycle"),
    ("a triangle", ["--bipartite"], TRIANGLE, "--bipartite: the edge 3 1 closes an odd cycle"),
    ("a 5-cycle from pieces", ["--bipartite"], PENTAGON_FROM_PIECES, "--bipartite: the edge 4 5 closes an odd cycle"),
    ("an even cycle, then a chord", ["--bipartite"], SQUARE_THEN_CHORD, "--bipartite: the edge 1 3 closes an odd cycle"),
    ("two trees", ["--connected"], TWO_TREES, "--connected: vertex 3 is not reachable from vertex 1"),
    ("vertex 1 alone", ["--connected"], b"3\n1 0 0\n1\n2 3\n", "--connected: vertex 2 is not reachable from vertex 1"),
    ("crossed pairs", ["--connected"], task(4, ["0"] * 4, [(1, 3), (4, 2)]),
     "--connected: vertex 2 is not reachable from vertex 1"),
    ("no edge", ["--connected"], b"2\n1 1\n0\n", "--connected: vertex 2 is not reachable from vertex 1"),
    ("N = 1", ["--no-isolated"], b"1\n1\n0\n", "--no-isolated: vertex 1 has no neighbour"),
    ("a vertex left out", ["--no-isolated"], task(5, ["0"] * 5, [(1, 2), (5, 2), (3, 2)]),
     "--no-isolated: vertex 4 has no neighbour"),
]

# Inputs at a flag's edge, which it accepts.
FLAG_MET = [
    ("N = 200", ["--max-n", "200"], task(200, ["1"] * 200, [(1, 200)])),
    ("N = 1", ["--max-n", "1", "--max-m", "0", "--max-marked", "0"], b"1\n0\n0\n"),
    ("the full limits as values", ["--max-n", "2000", "--max-m", "200000", "--max-marked", "2000"], MOST_EDGES),
    ("M = 4", ["--max-m", "4"], PATH),
    ("no edge", ["--max-m", "0"], b"3\n1 0 1\n0\n"),
    ("two marks", ["--max-marked", "2"], TWO_TREES),
    ("every vertex marked", ["--max-marked", "2000"], LARGEST_N),
    ("no mark", ["--max-marked", "0"], b"2\n0 0\n1\n1 2\n"),
    ("two trees", ["--forest"], TWO_TREES),
    ("N = 1", ["--forest", "--bipartite", "--connected"], b"1\n1\n0\n"),
    ("no edge", ["--forest", "--bipartite"], b"3\n1 0 1\n0\n"),
    ("an even cycle", ["--bipartite"], SQUARE),
    ("an even cycle from two trees", ["--bipartite"], SQUARE_FROM_TWO_TREES),
    ("a path", ["--connected"], PATH),
    ("a cycle", ["--connected", "--no-isolated"], TRIANGLE),
    ("joined last", ["--connected"], task(4, ["0"] * 4, [(2, 3), (4, 3), (3, 1)])),
    ("a matching", ["--no-isolated"], MATCHING),
    ("every flag, each at its edge", ["--max-n", "5", "--max-m", "4", "--max-marked", "1", "--forest", "--bipartite",
                                      "--connected", "--no-isolated"], PATH),
]

# One input that breaks every flag: each flag, in the order checked, with its
# reason. Given all (in the reverse order), the first is named; without it,
# the next.
EVERY_FLAG_BROKEN = task(4, ["1", "1", "0", "0"], cycle(3))
CHECKED_ORDER = [
    (["--max-n", "3"], "line 1: N is 4, above --max-n 3"),
    (["--max-marked", "1"], "line 2: 2 vertices are marked, above --max-marked 1"),
    (["--max-m", "2"], "line 3: M is 3, above --max-m 2"),
    (["--forest"], "--forest: the edge 3 1 closes a cycle"),
    (["--bipartite"], "--bipartite: the edge 3 1 closes an odd cycle"),
    (["--connected"], "--connected: vertex 4 is not reachable from vertex 1"),
    (["--no-isolated"], "--no-isolated: vertex 4 has no neighbour"),
]

# The full limits come first: an input they refuse gets their reason,
# whatever the flags.
FULL_LIMITS_FIRST = [
    ("N = 2001", ["--max-n", "200"], task(2001, ["0"] * 2001, []), "line 1: N is 2001, not in 1..2000"),
    ("a cycle, then a pair twice", ["--forest", "--bipartite"], task(3, ["1", "0", "0"], cycle(3) + [(2, 1)]),
     "line 7: edge 4 repeats the pair 2 1"),
    ("two components, then no line end", ["--connected"], b"4\n1 0 0 0\n1\n1 2", "line 4: a line end expected after edge 1, found the end of the input"),
]

# Bad arguments: exit 2, this line on standard error, before any input is read.
BAD_ARGUMENTS = [
    (["--max_n", "200"], "unknown flag --max_n"),
    (["--max-n=200"], "unknown flag --max-n=200"),
    (["200"], "unknown flag 200"),
    ([""], "unknown flag ''"),
    (["--Forest"], "unknown flag --Forest"),
    (["--a\tb\xe9"], "unknown flag --a\\x09b\\xC3\\xA9"),
    (["--max-n"], "--max-n needs a value, a number in 1..2000"),
    (["--forest", "--max-m"], "--max-m needs a value, a number in 0..200000"),
    (["--max-marked"], "--max-marked needs a value, a number in 0..2000"),
    (["--max-n", "0"], "--max-n 0 is not a number in 1..2000"),
    (["--max-n", "2001"], "--max-n 2001 is not a number in 1..2000"),
    (["--max-n", "5000"], "--max-n 5000 is not a number in 1..2000"),
    (["--max-m", "200001"], "--max-m 200001 is not a number in 0..200000"),
    (["--max-marked", "2001"], "--max-marked 2001 is not a number in 0..2000"),
    (["--max-n", "0200"], "--max-n 0200 is not a number in 1..2000"),
    (["--max-m", "00"], "--max-m 00 is not a number in 0..200000"),
    (["--max-n", "+5"], "--max-n +5 is not a number in 1..2000"),
    (["--max-marked", "-0"], "--max-marked -0 is not a number in 0..2000"),
    (["--max-n", "5 "], "--max-n 5  is not a number in 1..2000"),
    (["--max-n", "1e3"], "--max-n 1e3 is not a number in 1..2000"),
    (["--max-n", ""], "--max-n '' is not a number in 1..2000"),
    (["--max-n", "99999999999999999999"], "--max-n 99999999999999999999 is not a number in 1..2000"),
    (["--max-n", "--forest"], "--max-n --forest is not a number in 1..2000"),
    (["--forest", "--forest"], "--forest given twice"),
    (["--max-n", "5", "--connected", "--max-n", "5"], "--max-n given twice"),
    (["--max-m", "5", "--max-m", "7"], "--max-m given twice"),
    (["--figures", "--figures"], "--figures given twice"),
    (["--figures", "--forest"], "--figures takes no other flag"),
    (["--max-n", "5", "--figures"], "--figures takes no other flag"),
    (["--forest", "--bogus", "--max-n", "0"], "unknown flag --bogus"),
]

FIGURES = [
    ("N = 1", b"1\n0\n0\n", '"n":1,"m":0,"marked":0,"forest":true,"bipartite":true,"connected":true,"isolated":1'),
    ("N = 1, marked", b"1\n1\n0\n", '"n":1,"m":0,"marked":1,"forest":true,"bipartite":true,"connected":true,"isolated":1'),
    ("M = 0", b"3\n1 0 1\n0\n", '"n":3,"m":0,"marked":2,"forest":true,"bipartite":true,"connected":false,"isolated":3'),
    ("a path", PATH, '"n":5,"m":4,"marked":1,"forest":true,"bipartite":true,"connected":true,"isolated":0'),
    ("a triangle", TRIANGLE, '"n":3,"m":3,"marked":1,"forest":false,"bipartite":false,"connected":true,"isolated":0'),
    ("an even cycle", SQUARE, '"n":4,"m":4,"marked":1,"forest":false,"bipartite":true,"connected":true,"isolated":0'),
    ("an even cycle from two trees", SQUARE_FROM_TWO_TREES,
     '"n":4,"m":4,"marked":0,"forest":false,"bipartite":true,"connected":true,"isolated":0'),
    ("a 5-cycle from pieces", PENTAGON_FROM_PIECES,
     '"n":5,"m":5,"marked":0,"forest":false,"bipartite":false,"connected":true,"isolated":0'),
    ("an even cycle and a chord", SQUARE_THEN_CHORD,
     '"n":4,"m":5,"marked":1,"forest":false,"bipartite":false,"connected":true,"isolated":0'),
    ("two components", task(5, ["1", "0", "0", "0", "1"], cycle(3) + [(4, 5)]),
     '"n":5,"m":4,"marked":2,"forest":false,"bipartite":false,"connected":false,"isolated":0'),
    ("two trees", TWO_TREES, '"n":5,"m":3,"marked":2,"forest":true,"bipartite":true,"connected":false,"isolated":0'),
    ("isolated vertices", b"4\n1 1 0 1\n1\n2 3\n",
     '"n":4,"m":1,"marked":3,"forest":true,"bipartite":true,"connected":false,"isolated":2'),
]


def largest():
    """N = 2000, M = 200000: the odd vertices 1 to 399 joined to every even
    vertex (bipartite), the odd ones from 401 on isolated, every third vertex
    marked; then the last edge 2 4 closes the triangle 1 2 4."""
    edges = [(x, y) for x in range(1, 400, 2) for y in range(2, 2001, 2)][:199999] + [(2, 4)]
    return task(2000, ["1" if v % 3 == 1 else "0" for v in range(1, 2001)], edges), edges


LARGEST, LARGEST_EDGES = largest()
LARGEST_FIGURES = '"n":2000,"m":200000,"marked":667,"forest":false,"bipartite":false,"connected":false,"isolated":800'
LARGEST_BROKEN = [
    (["--max-m", "199999"], "line 3: M is 200000, above --max-m 199999"),
    (["--forest"], "--forest: the edge 3 4 closes a cycle"),
    (["--bipartite"], "--bipartite: the edge 2 4 closes an odd cycle"),
    (["--connected"], "--connected: vertex 401 is not reachable from vertex 1"),
    (["--no-isolated"], "--no-isolated: vertex 401 has no neighbour"),
]


def reference_figures(n, marks, edges):
    """The figures counted another way: components by search, a forest when
    M = N - components, bipartite when a two-colouring of each holds."""
    neighbours = collections.defaultdict(list)
    for x, y in edges:
        neighbours[x].append(y)
        neighbours[y].append(x)
    colour, components, bipartite = {}, 0, True
    for start in range(1, n + 1):
        if start in colour:
            continue
        components += 1
        colour[start] = 0
        queue = collections.deque([start])
        while queue:
            v = queue.popleft()
            for w in neighbours[v]:
                if w not in colour:
                    colour[w] = 1 - colour[v]
                    queue.append(w)
                elif colour[w] == colour[v]:
                    bipartite = False
    isolated = sum(1 for v in range(1, n + 1) if not neighbours[v])
    yes = lambda value: "true" if value else "false"
    return (f'"n":{n},"m":{len(edges)},"marked":{marks.count("1")},"forest":{yes(len(edges) == n - components)},'
            f'"bipartite":{yes(bipartite)},"connected":{yes(components == 1)},"isolated":{isolated}')


def random_graphs(count, seed=20270104):
    generator = random.Random(seed)
    for _ in range(count):
        n = generator.randint(1, 10)
        pairs = [(x, y) for x in range(1, n + 1) for y in range(x + 1, n + 1)]
        edges = generator.sample(pairs, generator.randint(0, min(len(pairs), n + 2)))
        edges = [(y, x) if generator.random() < 0.5 else (x, y) for x, y in edges]
        marks = [generator.choice("01") for _ in range(n)]
        yield task(n, marks, edges), reference_figures(n, marks, edges)


def at_block_end(last_line, block=1 << 16):
    """(An input whose last edge line is last_line, its first byte the last
    of the first block the validator reads of a file (64 KiB), and its M).
    The edges before it are lines of ten bytes (two numbers of four digits)
    and up to two shorter ones that make the length come out exactly."""
    shorter = {4: (9, 8), 5: (9, 10), 6: (99, 98), 7: (99, 100), 8: (999, 998), 9: (999, 1000)}
    fillers = [(1000 + x, 1000 + y) for x in range(1000) for y in range(x + 1, 1000)]
    for tens in range(5000, 7000):
        for lengths in ([], [4], [5], [6], [7], [8], [9], [5, 6], [4, 8], [4, 9]):
            edges = fillers[:tens] + [shorter[length] for length in lengths]
            m = len(edges) + 1
            if len(task(2000, ["0"] * 2000, [], m=m)) + 10 * tens + sum(lengths) == block - 1:
                return task(2000, ["0"] * 2000, edges, m=m) + last_line, m
    raise AssertionError("no edge lines put the last one at the block's end")


ACROSS_BLOCKS = [  # the last edge line, and the reason ({m}: its edge's number), None: valid
    (b"01 2\n", "edge {m}'s first end has a leading zero"),
    (b"1 2000\n", None),
    (b"1 123456789012\n", "edge {m}'s second end is a number of more than 10 digits, not in 1..2000"),
    (b"1  2\n", "edge {m}'s second end expected, found a space"),
    (b"1 2", "a line end expected after edge {m}, found the end of the input"),
]


def run(arguments, data, from_file=False):
    if not from_file:
        return subprocess.run([VALIDATOR] + arguments, input=data, capture_output=True, check=False)
    with tempfile.TemporaryFile() as file:
        file.write(data)
        file.seek(0)
        return subprocess.run([VALIDATOR] + arguments, stdin=file, capture_output=True, check=False)


failures = 0


def expect(what, arguments, data, status, stderr=b"", stdout=b"", from_file=False):
    """One run, its exit status and both outputs exactly."""
    global failures
    got = run(arguments, data, from_file)
    if (got.returncode, got.stderr, got.stdout) != (status, stderr, stdout):
        failures += 1
        print(f"FAIL: {what} {arguments}: exit {got.returncode}, stderr {got.stderr.decode()!r}, "
              f"stdout {got.stdout[:200].decode()!r}; expected {status}, {stderr.decode()!r}, {stdout.decode()!r}",
              file=sys.stderr)


def line(text):
    return (text + "\n").encode()


for what, data in ACCEPTED:
    expect(what, [], data, 42)
for what, data, reason in REJECTED:
    expect(what, [], data, 43, line(reason))

for what, flags, data, reason in FLAG_BROKEN:
    expect(what, flags, data, 43, line(reason))
    expect(what + ", without the flag", [], data, 42)
for what, flags, data in FLAG_MET:
    expect(what, flags, data, 42)
for first in range(len(CHECKED_ORDER)):
    flags = [argument for given, _ in reversed(CHECKED_ORDER[first:]) for argument in given]
    expect("every flag broken", flags, EVERY_FLAG_BROKEN, 43, line(CHECKED_ORDER[first][1]))
for what, flags, data, reason in FULL_LIMITS_FIRST:
    expect(what, flags, data, 43, line(reason))

for arguments, message in BAD_ARGUMENTS:
    for what, data in (("a valid input", PATH), ("an invalid input", b"0\n"), ("no input", b"")):
        expect(what, arguments, data, 2, line("input_validator: " + message))

for what, data, figures in FIGURES:
    expect(what, ["--figures"], data, 42, stdout=line("{" + figures + "}"))
for what, data, reason in REJECTED[:3] + [(what, data, reason) for what, _, data, reason in FULL_LIMITS_FIRST]:
    expect(what, ["--figures"], data, 43, line(reason))
for number, (data, figures) in enumerate(random_graphs(300)):
    expect(f"random graph {number}: {data!r}", ["--figures"], data, 42, stdout=line("{" + figures + "}"))

expect("the largest input", ["--figures"], LARGEST, 42, stdout=line("{" + LARGEST_FIGURES + "}"))
expect("the largest input, counted another way", ["--figures"], LARGEST,
       42, stdout=line("{" + reference_figures(2000, LARGEST.split(b"\n")[1].decode().split(), LARGEST_EDGES) + "}"))
for flags, reason in LARGEST_BROKEN:
    expect("the largest input", flags, LARGEST, 43, line(reason))
expect("the largest input", ["--max-n", "2000", "--max-m", "200000", "--max-marked", "667"], LARGEST, 42)
expect("the largest input without its last edge, two-coloured", ["--bipartite"],
       task(2000, ["0"] * 2000, LARGEST_EDGES[:-1], m=199999), 42)

for last_line, reason in ACROSS_BLOCKS:
    data, m = at_block_end(last_line)
    for from_file in (True, False):
        what = f"{last_line!r} across the end of a block" + (" of a file" if from_file else "")
        if reason is None:
            expect(what, [], data, 42, from_file=from_file)
        else:
            expect(what, [], data, 43, line(f"line {m + 3}: " + reason.format(m=m)), from_file=from_file)

if failures:
    sys.exit(1)
print("validator test passed: the full limits, every flag met and broken, bad arguments, figures")
