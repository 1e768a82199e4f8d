#!/usr/bin/env python3
# A candidate right on forests only, for tools/stress's subtask test: it
# takes every component with a cycle, even or odd, for one that is not
# two-coloured, so that its marks reach the whole component at every step.
# Wrong where an even cycle meets a mark and no odd cycle does. Reads the
# input on standard input, answers on standard output.
import sys

numbers = list(map(int, sys.stdin.read().split()))
n = numbers[0]
marks = numbers[1:1 + n]
m = numbers[1 + n] if len(numbers) > 1 + n else 0
adjacent = [[] for _ in range(n + 1)]
for i in range(m):
    x, y = numbers[2 + n + 2 * i], numbers[3 + n + 2 * i]
    adjacent[x].append(y)
    adjacent[y].append(x)
colour = [-1] * (n + 1)
even = odd = 0
for start in range(1, n + 1):
    if colour[start] >= 0:
        continue
    colour[start] = 0
    component = [start]
    for v in component:
        for w in adjacent[v]:
            if colour[w] < 0:
                colour[w] = 1 - colour[v]
                component.append(w)
    if len(component) == 1:
        continue
    sides = [[v for v in component if colour[v] == c] for c in (0, 1)]
    marked = [any(marks[v - 1] for v in side) for side in sides]
    if sum(len(adjacent[v]) for v in component) // 2 >= len(component):   # a cycle
        whole = len(component) if any(marked) else 0
        even, odd = even + whole, odd + whole
        continue
    # Marks on one side reach that side at the even steps, the other at the odd ones.
    even += (len(sides[0]) if marked[0] else 0) + (len(sides[1]) if marked[1] else 0)
    odd += (len(sides[1]) if marked[0] else 0) + (len(sides[0]) if marked[1] else 0)
print(max(sum(marks), even, odd))
