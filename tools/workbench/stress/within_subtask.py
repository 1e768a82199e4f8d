"""Stress inside one subtask: the sizes an input is drawn at, the words that
make the generator build it to meet the subtask, and the input validator's
check that keeps every input stress runs, drawn or shrunk, inside it.

The sizes are the subtask's bounds within --n and --m, narrowed to what its
constraints can be met at: a connected input needs N - 1 edges, one without
an isolated vertex N / 2 rounded up and at least 2 vertices, and a forest
holds fewer than N edges."""

from ..errors import Usage
from ..testset import validator
from ..testset.subtasks import BOUNDS

MOST_N, MOST_M = BOUNDS["max_n"][2], BOUNDS["max_m"][2]      # the task's own limits


class Within:
    def __init__(self, subtask, most_n, most_m):
        """subtask: a plan's Subtask; most_n, most_m: --n and --m."""
        self.subtask = subtask
        self.constraints = dict(subtask.constraints)
        self.most_m = min(most_m, self.constraints.get("max_m", MOST_M))
        self.most_n = min(most_n, self.constraints.get("max_n", MOST_N))
        self.least_n = 1
        if "connected" in self.constraints:
            self.most_n = min(self.most_n, self.most_m + 1)
        if "no_isolated" in self.constraints:
            self.most_n, self.least_n = min(self.most_n, 2 * self.most_m), 2
        if self.most_n < self.least_n:
            raise Usage(f"subtask {subtask.name} ({' '.join(subtask.words())}) leaves no input within --n {most_n}"
                        f" and --m {most_m}")
        self.validator = None

    @property
    def name(self):
        return self.subtask.name

    def least_m(self, n):
        if "connected" in self.constraints:
            return n - 1
        return (n + 1) // 2 if "no_isolated" in self.constraints else 0

    def sizes(self, seed):
        """N and M of the input with this seed, drawn as stress draws them
        without a subtask, within the narrowed bounds."""
        n = self.least_n + seed * 7919 % (self.most_n - self.least_n + 1)
        most_m = min(self.most_m, n - 1) if "forest" in self.constraints else self.most_m
        return n, max(self.least_m(n), seed * 104729 % (most_m + 1))

    def generator_words(self):
        """The generator's constraint words; N and M keep to max_n and max_m already."""
        return [word for word in self.subtask.words() if not word.startswith(("max_n=", "max_m="))]

    def check(self, data, what):
        """None when the input meets the subtask, else the validator's reason."""
        done = validator.run(self.validator, data, what, self.subtask.flags())
        if done.returncode == validator.ACCEPTED:
            return None
        return done.stderr.decode("utf-8", "backslashreplace").strip() or f"exit status {done.returncode}"
