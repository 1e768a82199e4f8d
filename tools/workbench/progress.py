"""How far a long run has come, on standard error, alike for every tool: on a
terminal one line rewritten in place; on a pipe or in a file, where a carriage
return would only clutter a log, a plain line now and then and the last one."""

import sys
import time

# Seconds between two plain lines: often enough to show that a run is alive,
# rarely enough to keep a log short.
EVERY = 5.0

_open = None  # the display whose terminal line is open, if any


def end_line():
    """Closes whichever display's terminal line is open, so that a message
    written next starts a line of its own (end() of that display)."""
    if _open is not None:
        _open.end()


class Progress:
    """A status line under the tool's name: show() replaces it."""

    def __init__(self, prog, stream=None, clock=time.monotonic):
        self.prog, self.clock = prog, clock
        self.stream = sys.stderr if stream is None else stream
        self.terminal = self.stream.isatty()
        self.shown_at = clock()   # plain lines: the first one after EVERY seconds, not at once
        self.width = 0            # the terminal line's length while it is open, else 0

    def show(self, text, last=False):
        """The status is now `text`; `last`: the run is done, so a plain line
        is due at once and the terminal line is closed."""
        global _open
        line = f"{self.prog}: {text}"
        if self.terminal:
            _open = self
            # A shorter line than the one before covers its tail with blanks.
            self.stream.write("\r" + line + " " * (self.width - len(line)))
            self.width = len(line)
            if last:
                self.end()
        else:
            now = self.clock()
            if last or now - self.shown_at >= EVERY:
                self.stream.write(line + "\n")
                self.shown_at = now
        self.stream.flush()

    def end(self):
        """Closes the terminal line, so that whatever is written next starts a
        line of its own; nothing on a pipe or when no line is open."""
        global _open
        if self.width:
            self.stream.write("\n")
            self.stream.flush()
            self.width = 0
        if _open is self:
            _open = None


class Count(Progress):
    """`done/total what`, one more at each step(); the last step shows at once."""

    def __init__(self, prog, total, what, stream=None, clock=time.monotonic):
        super().__init__(prog, stream, clock)
        self.total, self.what, self.done = total, what, 0

    def step(self):
        self.done += 1
        self.show(f"{self.done}/{self.total} {self.what}", last=self.done == self.total)
