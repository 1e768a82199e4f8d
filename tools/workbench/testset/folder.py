"""The set's folder. It is made aside, in a new folder beside OUTDIR that each
test is written into as soon as it is made, and put in place whole once
every test is made, so a failed or stopped run leaves OUTDIR as it was. Only
a new or empty folder, or a set that make-set made before (it holds the mark
file), is replaced. The mark file also lists the inputs in the plan's order,
which their names do not keep (tambril-package numbers the tests by it).
A set made from a plan with subtasks holds their file too (subtasks.py);
one without, none."""

import os
import shutil
import tempfile

from ..errors import Failure
from ..outdir import folder_mode, put_in_place
MARK = ".made-by-make-set"
SUBTASKS = "subtasks.json"    # a set made with subtasks: their record (subtasks.py)
# The same bytes from a checkout (tools/make-set) and installed (tambril-make-set).
MARK_TEXT = b"A test set made by make-set from a plan; making it again replaces this folder whole.\n"
ORDER_HEADING = b"Its inputs in the plan's order:\n"
INVALID = "invalid"


class Staging:
    """The new folder beside OUTDIR that the tests are written into as they
    are made; put in place whole at the end, or removed."""

    def __init__(self, outdir):
        self.outdir = outdir
        parent, base = os.path.split(os.path.abspath(outdir))
        try:
            self.path = tempfile.mkdtemp(prefix=f".{base}.making-", dir=parent)
            os.mkdir(os.path.join(self.path, INVALID))
            self.inputs = {}  # plan line: the input's path within the set
            self.subtasks = None  # the bytes of the subtasks' file, when the plan has subtasks
        except OSError as error:
            self.remove()
            raise Failure(f"cannot make a folder in {parent}: {error.strerror}")

    def add(self, name, data, answer, line):
        """Writes one test, from the plan's line line: a valid input with its
        answer, or an invalid one."""
        relative = name + ".in" if answer is not None else f"{INVALID}/{name}.in"
        try:
            write(os.path.join(self.path, relative), data)
            if answer is not None:
                write(os.path.join(self.path, name + ".ans"), answer)
        except OSError as error:
            raise Failure(f"cannot write {name}.in: {error.strerror}")
        self.inputs[line] = relative

    def finish(self):
        """Puts the set in place of OUTDIR."""
        try:
            if not os.listdir(os.path.join(self.path, INVALID)):
                os.rmdir(os.path.join(self.path, INVALID))
            order = b"".join(self.inputs[line].encode() + b"\n" for line in sorted(self.inputs))
            write(os.path.join(self.path, MARK), MARK_TEXT + ORDER_HEADING + order)
            if self.subtasks is not None:
                write(os.path.join(self.path, SUBTASKS), self.subtasks)
            os.chmod(self.path, folder_mode())
            put_in_place(self.path, self.outdir)
        except OSError as error:
            raise Failure(f"cannot put the set in place: {error.filename or self.outdir}: {error.strerror}")

    def remove(self):
        if getattr(self, "path", None) and os.path.isdir(self.path):
            shutil.rmtree(self.path, ignore_errors=True)


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)
