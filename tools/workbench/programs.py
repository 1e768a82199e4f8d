"""Where the programs that the tools run are: in a build directory of a
checkout (--build DIR, by default build), or, for an installed copy of the
tools, where the package installed them.

An installed copy knows itself by the file installed_layout.json beside
this module, which the install writes: the folders of the programs as paths
relative to this package's folder, so that an installation moved as a whole
(a DESTDIR, a scratch root) still finds its own programs. A checkout has no
such file."""

import json
import os

from .errors import Usage
from .names import shown

LAYOUT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "installed_layout.json")

# Each program: its path under a build directory, and the installed folder
# (a key of the layout file) and name.
PROGRAMS = {
    "solution": (("solution", "solution"), ("bin", "solution")),
    "tambril": (("tambril", "tambril"), ("bin", "tambril")),
    "explain": (("explain", "tambril-explain"), ("bin", "tambril-explain")),
    "random_task": (("tools", "random_task"), ("libexec", "random_task")),
    "tambril-gen": (("gen", "tambril-gen"), ("bin", "tambril-gen")),
    "input_validator": (("tools", "input_validator"), ("libexec", "input_validator")),
    "sandbox_run": (("tools", "sandbox_run"), ("libexec", "sandbox_run")),
}
DEFAULT_BUILD = "build"


def installed_layout():
    """The installed folders by key as absolute paths, or None in a checkout."""
    try:
        with open(LAYOUT_FILE, encoding="utf-8") as file:
            layout = json.load(file)
    except FileNotFoundError:
        return None
    except (OSError, ValueError) as error:
        raise Usage(f"the installation is damaged: {shown(LAYOUT_FILE)} cannot be read ({error})")
    here = os.path.dirname(LAYOUT_FILE)
    return {key: os.path.normpath(os.path.join(here, folder)) for key, folder in layout.items()
            if isinstance(folder, str)}


def is_installed():
    return os.path.exists(LAYOUT_FILE)


def locate(names, build=None):
    """The absolute paths of the named programs, by name: under build when it
    is given; else the installed ones when this copy is installed, else
    under ./build. Usage, with the reason, when one is missing."""
    layout = installed_layout() if build is None else None
    found = {}
    for name in names:
        in_build, (key, file_name) = PROGRAMS[name]
        if layout is not None:
            path = os.path.join(layout.get(key, ""), file_name)
            missing = f"{shown(path)} is missing: the installation is incomplete (reinstall it, or name a build with --build DIR)"
        else:
            folder = DEFAULT_BUILD if build is None else build
            path = os.path.join(folder, *in_build)
            missing = f"{shown(path)} is not built (build the project into {shown(folder)} first)"
        if not (os.path.isfile(path) and os.access(path, os.X_OK)):
            raise Usage(missing)
        found[name] = os.path.abspath(path)
    return found
