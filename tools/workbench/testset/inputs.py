"""Finding the inputs that the PATH arguments name, the expected-answer file
beside each, and the inputs that a set made by make-set holds as invalid."""

import functools
import os

from ..errors import Usage
from .folder import INVALID, MARK
from ..names import natural_key, shown

INPUT_SUFFIXES = (".dat", ".in")
ANSWER_SUFFIXES = (".sol", ".ans", ".out")


@functools.lru_cache(maxsize=64)
def names_by_lower_case(folder):
    """The names in a folder by their lower-case spelling, each list in byte
    order (empty when the folder cannot be listed)."""
    try:
        names = sorted(os.listdir(folder), key=os.fsencode)
    except OSError:
        return {}
    index = {}
    for name in names:
        index.setdefault(name.lower(), []).append(name)
    return index


def find_answer_file(input_path):
    """The expected-answer file beside an input, or None: NAME.sol, NAME.ans or
    NAME.out for NAME.dat or NAME.in, the first that exists; for each, an exact
    spelling before the first in byte order that differs only in letter case."""
    folder, name = os.path.split(input_path)
    stem = next((name[:-len(suffix)] for suffix in INPUT_SUFFIXES if name.lower().endswith(suffix)), name)
    for suffix in ANSWER_SUFFIXES:
        wanted = stem + suffix
        if os.path.isfile(os.path.join(folder, wanted)):
            return os.path.join(folder, wanted)
        for entry in names_by_lower_case(folder or ".").get(wanted.lower(), ()):
            if os.path.isfile(os.path.join(folder, entry)):
                return os.path.join(folder, entry)
    return None


def is_made_set(folder):
    """Whether make-set made this folder: it holds make-set's mark file."""
    return os.path.isfile(os.path.join(folder, MARK))


def meant_invalid(input_path):
    """Whether an input lies in the invalid/ folder of a made set, where
    make-set puts the inputs that solution refuses."""
    folder = os.path.dirname(os.path.abspath(input_path))
    return os.path.basename(folder) == INVALID and is_made_set(os.path.dirname(folder))


def folder_inputs(path):
    """The inputs of one folder in name order; Usage when it cannot be listed."""
    try:
        names = os.listdir(path)
    except OSError as error:
        raise Usage(f"cannot read folder {shown(path)}: {error.strerror}")
    found = [name for name in names
             if name.lower().endswith(INPUT_SUFFIXES) and os.path.isfile(os.path.join(path, name))]
    return [os.path.join(path, name) for name in sorted(found, key=natural_key)]


def collect_inputs(paths):
    """Every input that the PATH arguments name, in order; Usage when a PATH is
    missing or unusable or when there is no input at all."""
    inputs = []
    for path in paths:
        if os.path.isdir(path):
            inputs += folder_inputs(path)
            # A made set's invalid inputs belong to it: checked with it.
            invalid = os.path.join(path, INVALID)
            if is_made_set(path) and os.path.isdir(invalid):
                inputs += folder_inputs(invalid)
        elif os.path.isfile(path):
            inputs.append(path)
        elif os.path.lexists(path) and not os.path.exists(path):
            raise Usage(f"{shown(path)} is a broken symbolic link")
        elif os.path.exists(path):
            raise Usage(f"{shown(path)} is neither a folder nor a regular file")
        else:
            raise Usage(f"no such folder or file: {shown(path)}")
    if not inputs:
        raise Usage("no inputs found (no .dat or .in files in " + ", ".join(shown(p) for p in paths) + ")")
    return inputs
