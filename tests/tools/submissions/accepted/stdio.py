#!/usr/bin/env python3
"""Reads the input on standard input and prints the answer, as a judge runs
a program: the marking rule step by step until the state of two steps ago
comes back, the largest count seen, the initial one included."""
import sys

numbers = [int(word) for word in sys.stdin.read().split()]
n = numbers[0]
marks = numbers[1:n + 1]
m = numbers[n + 1] if len(numbers) > n + 1 else 0
edges = numbers[n + 2:n + 2 + 2 * m]
next_to = [[] for _ in range(n + 1)]
for x, y in zip(edges[::2], edges[1::2]):
    next_to[x].append(y)
    next_to[y].append(x)
now = {v for v in range(1, n + 1) if marks[v - 1]}
best, before = len(now), None
while True:
    after = {v for v in range(1, n + 1) if any(u in now for u in next_to[v])}
    best = max(best, len(after))
    if after == before:
        break
    before, now = now, after
print(best)
