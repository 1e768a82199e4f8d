"""The one pool of parallel runs: tasks run --jobs at a time, their results
in the order given, a progress count on standard error as each ends, and
on a signal every process they started ended before Interrupted goes on
with how far the work had come."""

from concurrent.futures import ThreadPoolExecutor, as_completed

from .. import signals
from ..errors import Interrupted
from ..progress import Count


def run_all(prog, tasks, jobs, what, after=None, in_order=False):
    """The results of tasks (callables), jobs at a time; progress shows
    `done/total what` (none when what is None). A task's exception is
    raised: the first to end, or with in_order the first in the order
    given, once those before it have ended. On Interrupted its `after`
    says "N of M after" (after: the words for the runs, else what; neither:
    nothing)."""
    results = [None] * len(tasks)
    if not tasks:
        return results
    progress = Count(prog, len(tasks), what) if what else None
    done = 0
    pool = ThreadPoolExecutor(max_workers=jobs)
    futures = {}
    try:
        for index, task in enumerate(tasks):
            futures[pool.submit(task)] = index
        for future in (futures if in_order else as_completed(futures)):
            results[futures[future]] = future.result()
            done += 1
            if progress:
                progress.step()
        return results
    except Interrupted as stop:
        signals.stop_all(futures)
        if after or what:
            stop.after = stop.after or f"{done} of {len(tasks)} {after or what}"
        raise
    except BaseException:
        for future in futures:
            future.cancel()
        raise
    finally:
        with signals.cleaning():
            pool.shutdown(wait=True, cancel_futures=True)
