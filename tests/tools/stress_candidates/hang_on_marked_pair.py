#!/usr/bin/env python3
# A failing candidate for tools/stress's test: right by simulation, but it
# never ends when two marked vertices are neighbours. Reads tambril.dat,
# writes tambril.sol.
with open("tambril.dat") as file:
    numbers = list(map(int, file.read().split()))
n = numbers[0]
marks = [0] + numbers[1:1 + n]
m = numbers[1 + n] if len(numbers) > 1 + n else 0
edges = [(numbers[2 + n + 2 * i], numbers[3 + n + 2 * i]) for i in range(m)]
while any(marks[x] and marks[y] for x, y in edges):
    pass
best = sum(marks)
for step in range(2 * n + 4):   # the marks settle into a period of at most 2 within about n steps
    following = [0] * (n + 1)
    for x, y in edges:
        following[y] |= marks[x]
        following[x] |= marks[y]
    marks = following
    best = max(best, sum(marks))
with open("tambril.sol", "w") as file:
    file.write(f"{best}\n")
