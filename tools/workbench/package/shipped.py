"""Where the project's own example input and submissions are: in a checkout
beside the tools (example/, tests/submissions/), installed in the package's
own folder beside the tools' modules."""

import os

from ..programs import is_installed

# workbench/ sits in tools/ of a checkout and in share/tambril-solvers/ once installed.
TOOLS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def example_path():
    if is_installed():
        return os.path.join(TOOLS, "example", "tambril.dat")
    return os.path.join(os.path.dirname(TOOLS), "example", "tambril.dat")


def submissions_path():
    if is_installed():
        return os.path.join(TOOLS, "submissions")
    return os.path.join(os.path.dirname(TOOLS), "tests", "submissions")


def validator_source():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "validator.cpp")
