"""submissions/ of a package: the judges' solutions by the verdict each must
get, one source file each, read from a setter's submissions folder (the
project's own, tests/submissions, by default).

The four folders both versions know keep their names; partially_accepted/
is left out. A solution expected to run out of memory goes to
run_time_error/: neither version knows a folder for it, and their checkers
have no memory verdict: a run that passes the memory limit ends there as a
run-time error.

A DOMjudge expected-results comment (@EXPECTED_RESULTS@: ...) overrides the
folder, as in check-tests: a solution that may get one verdict besides OK
goes to that verdict's folder, and the comment's line is left out (in these
folders DOMjudge takes the verdict from the folder, and BAPCtools warns about
the comment there). One that may get several has no folder whose verdict both
checkers would give it (verifyproblem judges the first failing case, and
BAPCtools allows one verdict a folder): it is left out, and a note says so."""

import os
import re

from ..judge import expected_results
from ..errors import Usage
from ..names import shown
from ..verdict import Expectation, Verdict

FOLDERS = {expectation: expectation for expectation in Expectation
           if expectation is not Expectation.PARTIALLY_ACCEPTED} | {
    Expectation.MEMORY_LIMIT_EXCEEDED: Expectation.RUN_TIME_ERROR}
# The endings by which judges tell a submission's language: C, C++, Python, Java, Kotlin.
LANGUAGES = (".c", ".cpp", ".cc", ".cxx", ".c++", ".C", ".py", ".java", ".kt")
FILE_NAME = re.compile(r"[a-zA-Z0-9_][a-zA-Z0-9_.-]{0,254}")
MAX_SIZE = 128 * 1024   # verifyproblem's default code limit, bytes
# The comment's line, when the line is that comment alone and states no
# score (DOMjudge reads @EXPECTED_SCORE@ in any folder).
EXPECTED_RESULTS = re.compile(rb"^(?!.*@EXPECTED_SCORE@)[ \t]*(//|#|/\*(?=.*\*/[ \t]*$)).*@EXPECTED_RESULTS@:.*(\n|$)",
                              re.MULTILINE | re.IGNORECASE)
# The folder of each verdict a comment may name besides OK.
STATED_FOLDERS = {
    Verdict.WRONG_ANSWER: Expectation.WRONG_ANSWER, Verdict.NO_ANSWER: Expectation.WRONG_ANSWER,
    Verdict.TIME_LIMIT: Expectation.TIME_LIMIT_EXCEEDED,
    Verdict.RUN_TIME_ERROR: Expectation.RUN_TIME_ERROR, Verdict.MEMORY_LIMIT: Expectation.RUN_TIME_ERROR,
}


def listing(folder):
    try:
        return sorted(os.listdir(folder))
    except OSError as error:
        raise Usage(f"cannot read folder {shown(folder)}: {error.strerror}")


def submission_files(folder, notes, partial=False):
    """{path within the package: bytes} of every submission in folder;
    partially_accepted/'s as well where partial (a scoring package)."""
    if not os.path.isdir(folder):
        raise Usage(f"no submissions folder {shown(folder)}")
    files, origin = {}, {}
    for verdict in listing(folder):
        path = os.path.join(folder, verdict)
        if verdict.startswith(".") or not os.path.isdir(path):
            continue
        if verdict == Expectation.PARTIALLY_ACCEPTED and not partial:
            continue     # partial solutions: a pass-fail package has no folder, and no judge a verdict, for them
        if verdict not in FOLDERS and verdict != Expectation.PARTIALLY_ACCEPTED:
            notes.append(f"{shown(path)} is not a verdict folder the judges know: left out")
            continue
        for name in listing(path):
            if name.startswith("."):
                continue
            source = os.path.join(path, name)
            if not os.path.isfile(source):
                raise Usage(f"{shown(source)}: a package holds single-file submissions only")
            if not FILE_NAME.fullmatch(name):
                raise Usage(f"{shown(source)}: a package's file names are letters, digits, '_', '.' and '-'")
            if os.path.splitext(name)[1] not in LANGUAGES:
                raise Usage(f"{shown(source)}: judges tell a submission's language by its ending, one of "
                            + " ".join(LANGUAGES))
            # A partial solution's verdict is its score: no comment moves it.
            folder_name = verdict if verdict == Expectation.PARTIALLY_ACCEPTED else placed(source, FOLDERS[verdict],
                                                                                           notes)
            if folder_name is None:
                continue
            target = f"submissions/{folder_name}/{name}"
            if target in files:
                raise Usage(f"{shown(source)} and {shown(origin[target])} would both be {target}")
            try:
                with open(source, "rb") as file:
                    data = file.read(MAX_SIZE + 1)
            except OSError as error:
                raise Usage(f"cannot read {shown(source)}: {error.strerror}")
            if len(data) > MAX_SIZE:
                raise Usage(f"{shown(source)} is larger than the judges' code limit of {MAX_SIZE // 1024} KiB")
            files[target] = EXPECTED_RESULTS.sub(b"", data)
            origin[target] = source
    if not any(path.startswith("submissions/accepted/") for path in files):
        raise Usage(f"{shown(folder)} holds no accepted/ submission: a package needs one")
    return files


def placed(source, folder, notes):
    """The folder a solution goes to: its own, or the one its comment names;
    None (and a note) when the comment allows several verdicts."""
    stated = expected_results.read(source)
    if stated is None:
        return folder
    folders = sorted({STATED_FOLDERS[verdict] for verdict in stated.required})
    if len(folders) > 1:
        notes.append(f"{shown(source)} may get {' or '.join(sorted(stated.required))} ({stated.text}): no verdict "
                     "folder takes such a solution in both checkers: left out")
        return None
    return folders[0] if folders else Expectation.ACCEPTED
