"""Shrinking a failing task: the smallest task found by removals after
which it still fails.

shrink() knows nothing of programs: it asks a predicate, fails(task), whether
a smaller task still fails, and keeps a removal only when it does. It tries
removing vertices first (each takes its edges along, so the task shrinks
fastest), then edges, then unmarking vertices; each in chunks, halves first,
then quarters and so on down to one at a time; and it goes round again until
a whole round keeps nothing, so that in the end no single removal of a
vertex or an edge and no single unmarking keeps the failure. The same
predicate answers give the same result.

Inside a subtask, whole components go first (WITH_COMPONENTS): where every
vertex needs a neighbour, a pair of vertices joined only to each other
goes with neither removal of one vertex nor of one edge."""

from ..testset.task_graph import components, without_components, without_edges, without_marks, without_vertices

# Each kind of removal: how many items the task has, and the task without
# the items at positions low to high - 1.
REMOVALS = (
    ("vertices", lambda task: task.vertices, without_vertices),
    ("edges", lambda task: len(task.edges), without_edges),
    ("marks", lambda task: len(task.marked()), without_marks),
)
WITH_COMPONENTS = (("components", lambda task: len(components(task)), without_components),) + REMOVALS


def shrink_by(task, count, without, fails):
    """One kind of removal in chunks of halving size; (task, whether any was kept)."""
    kept = False
    size = (count(task) + 1) // 2
    while size >= 1:
        position = 0
        while position < count(task):
            trial = without(task, position, min(position + size, count(task)))
            if fails(trial):
                task, kept = trial, True        # the next chunk has moved into this position
            else:
                position += size
        size //= 2
    return task, kept


def shrink(task, fails, removals=REMOVALS):
    """The smallest failing task reachable from task by the removals."""
    while True:
        kept_any = False
        for _, count, without in removals:
            task, kept = shrink_by(task, count, without, fails)
            kept_any = kept_any or kept
        if not kept_any:
            return task
