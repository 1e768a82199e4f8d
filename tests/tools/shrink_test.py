#!/usr/bin/env python3
"""Checks the shrinker (tools/workbench/stress/shrink.py) with predicates that
run no program: each shrunk task still fails, no single removal of a vertex
or an edge and no single unmarking keeps the failure, the result is the
smallest the predicate allows, and halving keeps the number of questions
in the hundreds on a task of 2000 vertices and 200000 edges.
  shrink_test.py SOURCE_DIR"""

import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(sys.argv[1], "tools"))

from workbench.stress.shrink import shrink  # noqa: E402
from workbench.testset.task_graph import Task, parse, without_components, without_edges, without_marks, \
    without_vertices  # noqa: E402


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def adjacency(task):
    neighbours = [[] for _ in range(task.vertices + 1)]
    for x, y in task.edges:
        neighbours[x].append(y)
        neighbours[y].append(x)
    return neighbours


def marked_odd_cycle(task):
    """A component with a mark is not two-coloured (the odd cycles fixture's fault)."""
    neighbours, colour = adjacency(task), [None] * (task.vertices + 1)
    for start in range(1, task.vertices + 1):
        if colour[start] is not None:
            continue
        colour[start], component, odd = 0, [start], False
        for v in component:
            for w in neighbours[v]:
                if colour[w] is None:
                    colour[w] = 1 - colour[v]
                    component.append(w)
                elif colour[w] == colour[v]:
                    odd = True
        if odd and any(task.marks[v - 1] for v in component):
            return True
    return False


def marked_hub(task):
    """A marked vertex has three neighbours or more."""
    neighbours = adjacency(task)
    return any(mark and len(neighbours[v]) >= 3 for v, mark in enumerate(task.marks, 1))


def more_than_ten_vertices(task):
    return task.vertices > 10


def random_task(seed, n, m):
    rng = random.Random(seed)
    pairs = set()
    while len(pairs) < m:
        x, y = rng.sample(range(1, n + 1), 2)
        if (y, x) not in pairs:
            pairs.add((x, y))
    return Task(tuple(int(rng.random() < 0.1) for _ in range(n)), tuple(sorted(pairs)))


def counted(predicate):
    def asked(task):
        asked.calls += 1
        return predicate(task)
    asked.calls = 0
    return asked


def single_removals(task):
    for index in range(task.vertices):
        yield without_vertices(task, index, index + 1)
    for index in range(len(task.edges)):
        yield without_edges(task, index, index + 1)
    for index in range(len(task.marked())):
        yield without_marks(task, index, index + 1)


def check(name, task, predicate, largest, most_calls):
    asked = counted(predicate)
    shrunk = shrink(task, asked)
    if not predicate(shrunk):
        fail(f"{name}: the shrunk task does not fail: {shrunk}")
    for smaller in single_removals(shrunk):
        if predicate(smaller):
            fail(f"{name}: {shrunk.summary()} shrinks further, to {smaller.summary()}")
    size = (shrunk.vertices, len(shrunk.edges), len(shrunk.marked()))
    if any(got > most for got, most in zip(size, largest)):
        fail(f"{name}: shrunk to {shrunk.summary()}, more than {largest}")
    if asked.calls > most_calls:
        fail(f"{name}: {asked.calls} questions, more than {most_calls}")
    again = shrink(task, predicate)
    if again != shrunk:
        fail(f"{name}: a second shrink gave {again.summary()}, the first {shrunk.summary()}")
    print(f"{name}: {task.summary()} shrunk to {shrunk.summary()} in {asked.calls} questions")
    return shrunk


# A marked odd cycle: some odd cycle with one mark on it or a path to it.
shrunk = check("odd cycle", random_task(1, 60, 300), marked_odd_cycle, (9, 9, 1), 400)
if shrunk.vertices != len(shrunk.edges):
    fail(f"odd cycle: {shrunk.summary()} is not a cycle with at most a path to it")
# The hub: exactly a star of three edges around its one marked vertex.
shrunk = check("marked hub", random_task(2, 200, 1500), marked_hub, (4, 3, 1), 400)
if sorted(x for edge in shrunk.edges for x in edge).count(shrunk.marked()[0]) != 3:
    fail(f"marked hub: the marked vertex is not the star's middle: {shrunk}")
# Vertices alone count: eleven vertices, no edge, no mark.
check("size", random_task(3, 300, 2000), more_than_ten_vertices, (11, 0, 0), 400)
# The largest task: 2000 vertices, 200000 edges, in hundreds of questions, not millions.
check("largest", random_task(4, 2000, 200000), marked_odd_cycle, (9, 9, 1), 800)

# Removals renumber what is left and keep the rest in order; the layout reads back.
task = Task((1, 0, 1, 0, 1), ((1, 2), (2, 3), (3, 4), (4, 5), (5, 1), (2, 5)))
cases = [
    (without_vertices(task, 1, 3), Task((1, 0, 1), ((2, 3), (3, 1)))),
    (without_edges(task, 2, 5), Task((1, 0, 1, 0, 1), ((1, 2), (2, 3), (2, 5)))),
    (without_marks(task, 1, 2), Task((1, 0, 0, 0, 1), task.edges)),
    (without_vertices(task, 0, 5), Task((), ())),
    # components {1, 4, 6}, {2, 3}, {5}, in the order of their smallest vertices
    (without_components(Task((1, 0, 1, 0, 1, 0), ((1, 4), (2, 3), (4, 6))), 0, 1), Task((0, 1, 1), ((1, 2),))),
    (without_components(Task((1, 0, 1, 0, 1, 0), ((1, 4), (2, 3), (4, 6))), 1, 3), Task((1, 0, 0), ((1, 2), (2, 3)))),
]
for got, expected in cases:
    if got != expected:
        fail(f"removal gave {got}, expected {expected}")
if task.to_bytes() != b"5\n1 0 1 0 1\n6\n1 2\n2 3\n3 4\n4 5\n5 1\n2 5\n" or parse(task.to_bytes()) != task:
    fail(f"the layout of {task} is {task.to_bytes()!r}")
print("shrinker checks passed")
