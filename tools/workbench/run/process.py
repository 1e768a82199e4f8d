"""The process groups that runs start: the one registry of the groups still
running, which an interrupt ends at once (and which then refuses to start
more). A group is killed the one way every tool does (signals.kill_group)."""

import threading

from ..signals import kill_group


class Running:
    """The leaders of the groups that run now."""

    def __init__(self):
        self.lock = threading.Lock()
        self.leaders = set()
        self.stopping = False

    def add(self, pid):
        """Counts pid's group in; killed at once when the run is stopping."""
        with self.lock:
            self.leaders.add(pid)
            if self.stopping:
                kill_group(pid)

    def discard(self, pid):
        with self.lock:
            self.leaders.discard(pid)

    def stop_all(self):
        """Ends every running group, and refuses to start more (an interrupt)."""
        with self.lock:
            self.stopping = True
            for pid in self.leaders:
                kill_group(pid)


RUNNING = Running()      # every engine run's group; the engine hands its stop to signals.py
