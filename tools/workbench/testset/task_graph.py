"""A task as a graph that can be made smaller: its marks and edges, the
removals that the shrinker tries, and the canonical file layout.

A removal never checks that the result is a valid task; whoever keeps one
asks solution (a removal of every vertex gives N = 0, which it rejects)."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Task:
    marks: tuple      # the mark of vertex v at index v - 1; N is its length
    edges: tuple      # (x, y) pairs, in file order

    @property
    def vertices(self):
        return len(self.marks)

    def marked(self):
        return [vertex for vertex, mark in enumerate(self.marks, 1) if mark]

    def to_bytes(self):
        """The canonical layout: N, the marks on one line, M, one edge per line."""
        lines = [str(self.vertices), " ".join(map(str, self.marks)), str(len(self.edges))]
        lines += [f"{x} {y}" for x, y in self.edges]
        return ("\n".join(lines) + "\n").encode("ascii")

    def summary(self):
        return f"N={self.vertices}, M={len(self.edges)}, {len(self.marked())} marked"


def parse(data):
    """The task that a file in the input layout holds (the generator's
    output); ValueError when it does not hold one."""
    numbers = [int(word) for word in data.split()]
    if not numbers:
        raise ValueError("empty input")
    n = numbers[0]
    marks = tuple(numbers[1:1 + n])
    m = numbers[1 + n] if len(numbers) > 1 + n else 0
    ends = numbers[2 + n:2 + n + 2 * m]
    if len(marks) != n or len(ends) != 2 * m:
        raise ValueError("the input ends early")
    return Task(marks, tuple(zip(ends[0::2], ends[1::2])))


def without_vertices(task, low, high):
    """Vertices low + 1 to high removed with their edges; the vertices after
    them numbered down to close the gap, in the same order."""
    gone = high - low

    def renumbered(vertex):
        return vertex if vertex <= low else vertex - gone

    edges = tuple((renumbered(x), renumbered(y)) for x, y in task.edges
                  if not (low < x <= high or low < y <= high))
    return Task(task.marks[:low] + task.marks[high:], edges)


def components(task):
    """The vertices of each component, a component by its smallest vertex,
    in that order; a vertex without edges is one of its own."""
    parent = list(range(task.vertices + 1))

    def root(vertex):
        while parent[vertex] != vertex:
            parent[vertex] = parent[parent[vertex]]
            vertex = parent[vertex]
        return vertex

    for x, y in task.edges:
        parent[root(x)] = root(y)
    found = {}
    for vertex in range(1, task.vertices + 1):
        found.setdefault(root(vertex), []).append(vertex)
    return list(found.values())


def without_components(task, low, high):
    """The components at positions low to high - 1 of components() removed
    whole; the vertices left numbered down to close the gaps, in the same
    order."""
    gone = {vertex for component in components(task)[low:high] for vertex in component}
    number, kept_marks = {}, []
    for vertex, mark in enumerate(task.marks, 1):
        if vertex not in gone:
            kept_marks.append(mark)
            number[vertex] = len(kept_marks)
    edges = tuple((number[x], number[y]) for x, y in task.edges if x not in gone)
    return Task(tuple(kept_marks), edges)


def without_edges(task, low, high):
    """The edges at positions low to high - 1 removed."""
    return Task(task.marks, task.edges[:low] + task.edges[high:])


def without_marks(task, low, high):
    """The marked vertices at positions low to high - 1 among the marked ones unmarked."""
    unmarked = set(task.marked()[low:high])
    return Task(tuple(0 if vertex in unmarked else mark for vertex, mark in enumerate(task.marks, 1)),
                task.edges)
