"""The set's folder. It is made aside, in a new folder beside OUTDIR, and put
in place whole once every test is made, so a failed or stopped run leaves
OUTDIR as it was. Only a new or empty folder, or a set that make-set made
before (it holds the mark file), is replaced."""

import os
import shutil
import tempfile

from .errors import Failure, Usage

MARK = ".made-by-make-set"
MARK_TEXT = b"A test set made by tools/make-set from a plan; making it again replaces this folder whole.\n"
INVALID = "invalid"


def check_target(outdir):
    """Refuses an OUTDIR that make-set must not replace, before any work."""
    if os.path.islink(outdir):
        raise Usage(f"{outdir} is a symbolic link: name the folder itself")
    if os.path.exists(outdir):
        if not os.path.isdir(outdir):
            raise Usage(f"{outdir} exists and is not a folder")
        try:
            entries = os.listdir(outdir)
        except OSError as error:
            raise Usage(f"cannot read folder {outdir}: {error.strerror}")
        if entries and MARK not in entries:
            raise Usage(f"{outdir} holds files that make-set did not make: name a new or empty folder")
    parent = os.path.dirname(os.path.abspath(outdir))
    if not os.path.isdir(parent):
        raise Usage(f"no such folder {parent}")
    if not os.access(parent, os.W_OK | os.X_OK):
        raise Usage(f"cannot write into {parent}")


def folder_mode():
    """The mode a new folder gets from the umask (mkdtemp's own is 0700)."""
    umask = os.umask(0)
    os.umask(umask)
    return 0o777 & ~umask


def write_set(outdir, made):
    """Writes every test into a new folder beside OUTDIR, then puts it in place."""
    parent, base = os.path.split(os.path.abspath(outdir))
    try:
        staging = tempfile.mkdtemp(prefix=f".{base}.making-", dir=parent)
    except OSError as error:
        raise Failure(f"cannot make a folder in {parent}: {error.strerror}")
    try:
        if any(item.answer is None for item in made):
            os.mkdir(os.path.join(staging, INVALID))
        for item in made:
            if item.answer is None:
                write(os.path.join(staging, INVALID, item.test.name + ".in"), item.input)
            else:
                write(os.path.join(staging, item.test.name + ".in"), item.input)
                write(os.path.join(staging, item.test.name + ".ans"), item.answer)
        write(os.path.join(staging, MARK), MARK_TEXT)
        os.chmod(staging, folder_mode())
        put_in_place(staging, outdir)
    except OSError as error:
        raise Failure(f"cannot write the set: {error.filename or outdir}: {error.strerror}")
    finally:
        if os.path.isdir(staging):
            shutil.rmtree(staging, ignore_errors=True)


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


def put_in_place(staging, outdir):
    """The new set takes OUTDIR's name; an earlier set there is removed."""
    if not os.path.exists(outdir):
        os.rename(staging, outdir)
        return
    parent, base = os.path.split(os.path.abspath(outdir))
    old = tempfile.mkdtemp(prefix=f".{base}.old-", dir=parent)
    os.rename(outdir, os.path.join(old, base))
    try:
        os.rename(staging, outdir)
    except OSError:
        os.rename(os.path.join(old, base), outdir)
        raise
    finally:
        shutil.rmtree(old, ignore_errors=True)
