"""OUTDIR: made aside, in a new folder beside it, and put in place whole once
every file is written, so a run that fails or is stopped leaves OUTDIR as it
was. Only a new or empty folder, or packages that tambril-package made
before (the mark file says so), is replaced."""

import os
import shutil
import tempfile

from ..errors import Failure, Usage
from ..make_set.folder import folder_mode, put_in_place
from ..names import shown

MARK = ".made-by-tambril-package"
MARK_TEXT = b"Problem packages made by tambril-package from a made set; making them again replaces this folder whole.\n"


def check_target(outdir):
    """Refuses an OUTDIR that must not be replaced, before any work."""
    here, target = os.path.realpath("."), os.path.realpath(outdir)
    if os.path.dirname(target) == target or os.path.commonpath([here, target]) == target:
        raise Usage(f"{shown(outdir)} holds the current folder: name a folder of its own")
    if os.path.islink(outdir):
        raise Usage(f"{shown(outdir)} is a symbolic link: name the folder itself")
    if os.path.exists(outdir):
        if not os.path.isdir(outdir):
            raise Usage(f"{shown(outdir)} exists and is not a folder")
        try:
            entries = os.listdir(outdir)
        except OSError as error:
            raise Usage(f"cannot read folder {shown(outdir)}: {error.strerror}")
        if entries and MARK not in entries:
            raise Usage(f"{shown(outdir)} holds files that tambril-package did not make: name a new or empty folder")
    parent = os.path.dirname(os.path.abspath(outdir))
    if not os.path.isdir(parent):
        raise Usage(f"no such folder {shown(parent)}")
    if not os.access(parent, os.W_OK | os.X_OK):
        raise Usage(f"cannot write into {shown(parent)}")


def write_packages(outdir, files):
    """Writes {path within OUTDIR: bytes} aside and puts it in place of OUTDIR."""
    parent, base = os.path.split(os.path.abspath(outdir))
    try:
        staging = tempfile.mkdtemp(prefix=f".{base}.making-", dir=parent)
    except OSError as error:
        raise Failure(f"cannot make a folder in {shown(parent)}: {error.strerror}")
    try:
        for path, data in sorted({**files, MARK: MARK_TEXT}.items()):
            full = os.path.join(staging, *path.split("/"))
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as file:
                file.write(data)
        os.chmod(staging, folder_mode())
        put_in_place(staging, outdir)
    except OSError as error:
        raise Failure(f"cannot write the packages: {shown(error.filename or outdir)}: {error.strerror}")
    finally:
        if os.path.isdir(staging):
            shutil.rmtree(staging, ignore_errors=True)
