#!/usr/bin/env python3
"""The package's input validator on each rule at its bounds: the input it
accepts (exit 42, nothing said) and, for one value past each bound and each
break of the layout, exit 43 with the reason on standard error.

  validator_test.py VALIDATOR
"""

import subprocess
import sys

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

failures = 0
for what, data in ACCEPTED:
    run = subprocess.run([VALIDATOR], input=data, capture_output=True, check=False)
    if run.returncode != 42 or run.stderr:
        failures += 1
        print(f"FAIL: {what}: exit {run.returncode}, {run.stderr.decode()!r}; expected 42", file=sys.stderr)
for what, data, reason in REJECTED:
    run = subprocess.run([VALIDATOR], input=data, capture_output=True, check=False)
    if run.returncode != 43 or run.stderr.decode() != reason + "\n":
        failures += 1
        print(f"FAIL: {what}: exit {run.returncode}, {run.stderr.decode()!r}; expected 43, {reason!r}", file=sys.stderr)
if failures:
    sys.exit(1)
print(f"validator test passed: {len(ACCEPTED)} accepted, {len(REJECTED)} rejected with their reasons")
