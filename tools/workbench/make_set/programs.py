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
VALIDATOR = "input_validator"   # only for a plan with subtasks: its figures say which each test meets


def is_installed():
    return lookup.is_installed()


def find_programs(build, with_validator=False):
    """{"tambril-gen": path, "solution": path}, and "input_validator" when
    with_validator, from the build directory build, or by default (build
    None) as above; Usage when one is missing."""
    names = NAMES + ((VALIDATOR,) if with_validator else ())
    try:
        return lookup.locate(names, build)
    except Usage:
        if build is not None or lookup.is_installed():
            raise
    installed = {name: shutil.which(name) for name in names}
    if all(installed.values()):
        return {name: os.path.abspath(path) for name, path in installed.items()}
    which = "tambril-gen, solution and input_validator" if with_validator else "tambril-gen and solution"
    raise Usage(f"no {which} in {lookup.DEFAULT_BUILD}/ nor installed: build the project or "
                "name its build directory with --build")
