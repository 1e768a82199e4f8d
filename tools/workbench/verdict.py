"""The words the reports print for a run and a row, as enumerations: a
StrEnum member is its string (it compares, formats and JSON-encodes as it),
so a report reads the same while the code names each word once."""

from enum import StrEnum


class Verdict(StrEnum):
    """A candidate's run, as judged; NOT_RUN is check-tests' own fault."""
    OK = "OK"
    WRONG_ANSWER = "WRONG ANSWER"
    NO_ANSWER = "NO ANSWER"
    RUN_TIME_ERROR = "RUN-TIME ERROR"
    TIME_LIMIT = "TIME LIMIT"
    MEMORY_LIMIT = "MEMORY LIMIT"
    NOT_RUN = "NOT RUN"


# What judging a run can give: every verdict but check-tests' own.
JUDGED = tuple(verdict for verdict in Verdict if verdict is not Verdict.NOT_RUN)


class Expectation(StrEnum):
    """The folders of a submissions folder, each what its programs must get."""
    ACCEPTED = "accepted"
    PARTIALLY_ACCEPTED = "partially_accepted"    # some of a set's subtasks, not all
    WRONG_ANSWER = "wrong_answer"
    TIME_LIMIT_EXCEEDED = "time_limit_exceeded"
    RUN_TIME_ERROR = "run_time_error"
    MEMORY_LIMIT_EXCEEDED = "memory_limit_exceeded"


class SolverVerdict(StrEnum):
    """A solver's run on an input row: its answer, solution's refusal of the
    input, tambril's error stop, or a run that failed."""
    ANSWER = "answer"
    REJECTED = "rejected"
    ERROR = "error"
    FAILED = "failed"


class Agreement(StrEnum):
    AGREE = "agree"
    DIFFER = "DIFFER"
    NOT_APPLICABLE = "n/a"                   # solution does not answer the input
    KNOWN_DIFFERENCE = "known difference"    # tambril does not count the marks before its first step
    ONE_LINE_READING = "one-line reading"    # tambril reads N alone from a file laid out on one line


class ExpectedStatus(StrEnum):
    """Whether an input's expected answer is solution's, or its refusal."""
    MATCH = "match"
    MISMATCH = "mismatch"
    NONE = "none"
    UNREADABLE = "unreadable"
    NO_NUMBER = "no number"
    REFUSED = "refused"
    NOT_REFUSED = "not refused"
