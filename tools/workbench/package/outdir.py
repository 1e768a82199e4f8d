"""OUTDIR: the packages written aside, in a new folder beside it, and put in
place whole once every file is written (the shared outdir module), so a run
that fails or is stopped leaves OUTDIR as it was."""

import os
import shutil
import tempfile

from ..errors import Failure
from ..outdir import folder_mode, put_in_place
from ..names import shown

MARK = ".made-by-tambril-package"
MARK_TEXT = b"Problem packages made by tambril-package from a made set; making them again replaces this folder whole.\n"


def write_packages(outdir, files, executable=frozenset(), links=None):
    """Writes {path within OUTDIR: bytes} aside and puts it in place of OUTDIR;
    the paths in executable are programs a judge runs as they are, links
    {path: relative target} symbolic links."""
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
            if path in executable:
                os.chmod(full, folder_mode())
        for path, target in sorted((links or {}).items()):
            full = os.path.join(staging, *path.split("/"))
            os.makedirs(os.path.dirname(full), exist_ok=True)
            os.symlink(target, full)
        os.chmod(staging, folder_mode())
        put_in_place(staging, outdir)
    except OSError as error:
        raise Failure(f"cannot write the packages: {shown(error.filename or outdir)}: {error.strerror}")
    finally:
        if os.path.isdir(staging):
            shutil.rmtree(staging, ignore_errors=True)
