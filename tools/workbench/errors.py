"""The ways a run of a setter tool stops early."""


class Usage(Exception):
    """Bad usage or a bad plan: the message is the one-line reason; the exit status is 2."""


class Interrupted(BaseException):
    """SIGINT, SIGTERM or SIGHUP came (signals.py): signal is its number, and
    the exit status 128 + it. Like KeyboardInterrupt, not an Exception, so
    that no handler of a fault takes it for one. after, when a layer sets
    it, says how far the run came ("3 of 10 inputs")."""

    def __init__(self, number=None):
        if number is None:
            from .signals import received   # signals imports this module
            number = received()
        super().__init__(number)
        self.signal = number
        self.after = None


class Failure(Exception):
    """Something could not be made or written (make-set): exit status 1."""


class SandboxFailure(RuntimeError):
    """The sandbox could not start, or ended without being asked to: the
    tool's fault, never a candidate's verdict."""
