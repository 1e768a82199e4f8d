"""The two ways a run of check-tests stops early."""


class Usage(Exception):
    """Bad usage: the message is the one-line reason; the exit status is 2."""


class Interrupted(Exception):
    """SIGINT or SIGTERM while inputs are being checked."""
