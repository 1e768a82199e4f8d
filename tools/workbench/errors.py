"""The ways a run of a setter tool stops early."""


class Usage(Exception):
    """Bad usage or a bad plan: the message is the one-line reason; the exit status is 2."""


class Interrupted(Exception):
    """SIGINT or SIGTERM while inputs are being checked or made."""


class Failure(Exception):
    """Something could not be made or written (make-set): exit status 1."""
