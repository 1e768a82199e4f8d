"""The scratch side of a check: a work directory for each worker thread,
with a directory for each program, and the input's copy in them. The
user's files are only read."""

import itertools
import os
import shutil
import threading

SCRATCH_INPUT = "tambril.dat"   # both solvers resolve their input name without letter case


PROGRAM_DIRECTORIES = ("solution", "tambril", "explain")


class WorkDirectories:
    """A scratch directory for each worker thread, with a directory for each
    program in it, emptied after each input and used again: making and
    removing directories costs more than the few files in them."""

    def __init__(self, scratch):
        self.scratch, self.local = scratch, threading.local()
        self.numbers = itertools.count()    # its next() is atomic: no lock

    def get(self):
        """The thread's work directory."""
        work = getattr(self.local, "work", None)
        if work is None:
            work = os.path.join(self.scratch, str(next(self.numbers)))
            for name in PROGRAM_DIRECTORIES:
                os.makedirs(os.path.join(work, name))
            self.local.work = work
        return work

    def empty(self):
        """Removes what an input left; a directory that cannot be emptied is
        given up for a fresh one."""
        work = getattr(self.local, "work", None)
        if work is None:
            return
        try:
            for name in PROGRAM_DIRECTORIES:
                for entry in os.scandir(os.path.join(work, name)):
                    if entry.is_dir(follow_symlinks=False):
                        shutil.rmtree(entry.path)
                    else:
                        os.unlink(entry.path)
        except OSError:
            shutil.rmtree(work, ignore_errors=True)
            self.local.work = None


def place_input(source, work):
    """One scratch copy of the open input (inside the kernel, where it can
    be), linked into each program's directory."""
    first = os.path.join(work, PROGRAM_DIRECTORIES[0], SCRATCH_INPUT)
    with open(first, "wb") as target:
        offset = 0
        try:
            while sent := os.sendfile(target.fileno(), source.fileno(), offset, 1 << 30):
                offset += sent
        except OSError:
            if offset:
                raise
            source.seek(0)
            shutil.copyfileobj(source, target)   # where sendfile cannot copy files
    for name in PROGRAM_DIRECTORIES[1:]:
        path = os.path.join(work, name, SCRATCH_INPUT)
        try:
            os.link(first, path)
        except OSError:                          # a file system without links gets a copy
            shutil.copyfile(first, path)
