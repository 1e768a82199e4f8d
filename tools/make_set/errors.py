"""The ways a run of make-set stops early."""


class Usage(Exception):
    """Bad usage or a bad plan: the message says why; the exit status is 2."""


class Failure(Exception):
    """A test could not be made or the set not written: exit status 1."""
