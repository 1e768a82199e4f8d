"""The one pool of parallel runs: tasks run --jobs at a time, their results
in the order given, a progress count on standard error as each ends, and
on a signal every process they started ended before Interrupted goes on
with how far the work had come. Plain threads and a queue: the runs wait
on their programs, and concurrent.futures would cost every tool's start."""

import queue
import threading

from .. import signals
from ..errors import Interrupted
from ..progress import Count


class Workers:
    """jobs threads that take the tasks in turn, each ending as (index,
    result, exception) on the queue ended; stop() starts no more."""

    def __init__(self, tasks, jobs):
        self.waiting = iter(enumerate(tasks))
        self.lock = threading.Lock()
        self.ended = queue.SimpleQueue()
        self.threads = [threading.Thread(target=self.work, daemon=True) for _ in range(min(jobs, len(tasks)))]
        for thread in self.threads:
            thread.start()

    def work(self):
        while True:
            with self.lock:
                index, task = next(self.waiting, (None, None))
            if task is None:
                return
            try:
                self.ended.put((index, task(), None))
            except BaseException as error:   # raised by run_all, in the tool's thread
                self.ended.put((index, None, error))

    def stop(self):
        with self.lock:
            self.waiting = iter(())


def run_all(prog, tasks, jobs, what, after=None, in_order=False):
    """The results of tasks (callables), jobs at a time; progress shows
    `done/total what` (none when what is None). A task's exception is
    raised: the first to end, or with in_order the first in the order
    given, once those before it have ended. On Interrupted its `after`
    says "N of M after" (after: the words for the runs, else what; neither:
    nothing)."""
    results = [None] * len(tasks)
    progress = Count(prog, len(tasks), what) if what else None
    ended, errors, first = set(), {}, 0     # first: the lowest index not yet ended
    workers = Workers(tasks, jobs)
    try:
        while len(ended) < len(tasks):
            index, results[index], error = workers.ended.get()
            ended.add(index)
            if progress:
                progress.step()
            if error is not None:
                if not in_order:
                    raise error
                errors[index] = error
            while first in ended:
                if first in errors:
                    raise errors[first]
                first += 1
        return results
    except Interrupted as stop:
        workers.stop()
        signals.stop_all(workers.threads)
        if after or what:
            stop.after = stop.after or f"{len(ended)} of {len(tasks)} {after or what}"
        raise
    finally:
        workers.stop()
        with signals.cleaning():
            for thread in workers.threads:
                thread.join()
