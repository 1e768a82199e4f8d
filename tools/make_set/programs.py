"""Finding the two programs a set is made with: tambril-gen, which writes
each input, and solution, which decides whether it is valid and answers it.
From a build directory (gen/tambril-gen, solution/solution), or, when the
default build directory does not hold them, the installed ones on PATH."""

import os
import shutil

from .errors import Usage

DEFAULT_BUILD = "build"
BUILT = {"tambril-gen": ("gen", "tambril-gen"), "solution": ("solution", "solution")}


def executable(path):
    return os.path.isfile(path) and os.access(path, os.X_OK)


def built_programs(build):
    paths = {name: os.path.join(build, *parts) for name, parts in BUILT.items()}
    return {name: os.path.abspath(path) for name, path in paths.items() if executable(path)}


def find_programs(build, build_given):
    """{"tambril-gen": path, "solution": path}; Usage when one is missing."""
    found = built_programs(build)
    if len(found) == len(BUILT):
        return found
    if build_given:
        missing = next(os.path.join(build, *parts) for name, parts in BUILT.items() if name not in found)
        raise Usage(f"{missing} is not built (build the project into {build} first)")
    installed = {name: shutil.which(name) for name in BUILT}
    if all(installed.values()):
        return {name: os.path.abspath(path) for name, path in installed.items()}
    raise Usage(f"no tambril-gen and solution in {build}/ nor installed: build the project or name its "
                "build directory with --build")
