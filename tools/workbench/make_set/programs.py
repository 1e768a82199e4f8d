"""Finding the two programs a set is made with: tambril-gen, which writes
each input, and solution, which decides whether it is valid and answers it.

The lookup is the one every tool shares (programs.py at the base of this
package): --build DIR names a build directory (gen/tambril-gen,
solution/solution); without it an installed copy of make-set runs the
installed programs, and a checkout runs those of ./build or, when ./build
does not hold them, the installed ones on PATH."""

import os
import shutil

from .. import programs as lookup
from ..errors import Usage

NAMES = ("tambril-gen", "solution")


def is_installed():
    return lookup.is_installed()


def find_programs(build):
    """{"tambril-gen": path, "solution": path} from the build directory
    build, or by default (build None) as above; Usage when one is missing."""
    try:
        return lookup.locate(NAMES, build)
    except Usage:
        if build is not None or lookup.is_installed():
            raise
    installed = {name: shutil.which(name) for name in NAMES}
    if all(installed.values()):
        return {name: os.path.abspath(path) for name, path in installed.items()}
    raise Usage(f"no tambril-gen and solution in {lookup.DEFAULT_BUILD}/ nor installed: build the project or "
                "name its build directory with --build")
