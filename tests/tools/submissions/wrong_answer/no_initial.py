#!/usr/bin/env python3
"""Wrong: the answer of stdio.py without the initial count (the way tambril
counts), so only an input on which the initial count alone wins catches it."""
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
best, before = 0, None
while True:
    after = {v for v in range(1, n + 1) if any(u in now for u in next_to[v])}
    best = max(best, len(after))
    if after == before:
        break
    before, now = now, after
print(best)
