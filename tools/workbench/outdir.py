"""An OUTDIR that a tool makes whole (make-set's set, tambril-package's
packages): refused before any work unless it is new, empty or made by the
same tool before (its mark file says so); written aside and put in place
whole at the end, so a run that fails or is stopped leaves it as it was."""

import os
import shutil
import tempfile

from .errors import Usage
from .names import shown


def check_target(outdir, mark, tool):
    """Refuses an OUTDIR that tool must not replace, before any work: the
    current folder or one above it, a link, a file, a folder holding files
    without tool's mark file, or one whose parent cannot be written."""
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
        if entries and mark not in entries:
            raise Usage(f"{shown(outdir)} holds files that {tool} did not make: name a new or empty folder")
    parent = os.path.dirname(os.path.abspath(outdir))
    if not os.path.isdir(parent):
        raise Usage(f"no such folder {shown(parent)}")
    if not os.access(parent, os.W_OK | os.X_OK):
        raise Usage(f"cannot write into {shown(parent)}")


def folder_mode():
    """The mode a new folder gets from the umask (mkdtemp's own is 0700)."""
    umask = os.umask(0)
    os.umask(umask)
    return 0o777 & ~umask


def put_in_place(staging, outdir):
    """The staged folder takes OUTDIR's name; what was there before is removed."""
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
