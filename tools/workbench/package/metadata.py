"""What the command line says of the problem: its name, short name, licence,
rights owner, source and limits, each checked against what both versions of
the package format and their checkers can hold, so that a value they would
refuse or warn about is refused here, with the reason, before anything is
made."""

import collections
import re
import uuid

from ..errors import Usage

Metadata = collections.namedtuple(
    "Metadata", "name short_name license rights_owner source time_limit memory_limit")

DEFAULTS = {
    "name": "Tambril",
    "short_name": "tambril",
    "license": "cc by",
    "rights_owner": "the tambril-solvers authors",
    "source": "tambril-solvers",
    # check-tests' own defaults, so that a submission judged there meets the
    # same limits in the judges.
    "time_limit": "2",
    "memory_limit": "256",
}

# The licences the format names. 'unknown' is one too, but verifyproblem warns
# about it, so a package must name its licence.
LICENSES = ("public domain", "cc0", "cc by", "cc by-sa", "educational", "permission")

# Packages and their folders are named in lower-case letters and digits only.
SHORT_NAME = re.compile(r"[a-z0-9]{1,64}")
# The problem's name is the statement's title too, so nothing that LaTeX reads
# as a command or that verifyproblem takes for LaTeX: words, spaces and plain
# punctuation.
NAME_PUNCTUATION = set(" '-,.:!?()")
# Fixed, so that the same short name always gives the same uuid.
UUID_NAMESPACE = uuid.UUID("6f3c1e2a-8d4b-5a7e-9c10-2b5d7e9f4a31")

MAX_TIME_LIMIT = 60      # seconds; a judge that waits longer on one run is rare
MIN_MEMORY_LIMIT = 16    # MiB: what the solvers need (limits.SOLVERS_NEED_MIB) and a judge's own start
MAX_MEMORY_LIMIT = 65536


def problem_uuid(short_name):
    return str(uuid.uuid5(UUID_NAMESPACE, short_name))


def check_name(value):
    if not value or value != value.strip() or "  " in value:
        raise Usage(f"--name {value!r}: a name is words with single spaces between them")
    if len(value) > 100:
        raise Usage("--name: at most 100 characters")
    bad = sorted({c for c in value if not (c.isalnum() or c in NAME_PUNCTUATION)})
    if bad:
        shown = " ".join(repr(c) for c in bad)
        raise Usage(f"--name {value!r}: {shown} cannot stand in the statement's title; "
                    "use letters, digits, spaces and ' - , . : ! ? ( )")
    return value


def check_short_name(value):
    if not SHORT_NAME.fullmatch(value):
        raise Usage(f"--short-name {value!r}: a package's folder is named in 1 to 64 lower-case letters a-z and digits")
    return value


def check_text(option, value):
    """A free text of problem.yaml: one line of printable characters."""
    if not value.strip() or value != value.strip():
        raise Usage(f"{option} {value!r}: give a text without spaces around it")
    if len(value) > 200:
        raise Usage(f"{option}: at most 200 characters")
    if any(not c.isprintable() for c in value):
        raise Usage(f"{option} {value!r}: one line of printable characters")
    return value


def check_license(value):
    if value not in LICENSES:
        raise Usage(f"--license {value!r}: the package format knows only " + ", ".join(repr(l) for l in LICENSES))
    return value


def whole_number(option, value, low, high, unit):
    if not re.fullmatch(r"[0-9]{1,6}", value) or not low <= int(value) <= high:
        raise Usage(f"{option} {value!r}: a whole number of {unit} from {low} to {high}")
    return int(value)


def make_metadata(options, short_name_check=check_short_name):
    """The checked metadata from the options given (names as in DEFAULTS);
    short_name_check holds the short name to the rules of the packages made."""
    given = {**DEFAULTS, **{key: value for key, value in options.items() if value is not None}}
    license_ = check_license(given["license"])
    rights_owner = check_text("--rights-owner", given["rights_owner"])
    if license_ == "public domain":
        if options.get("rights_owner") is not None:
            raise Usage("--rights-owner: a problem in the public domain has no rights owner")
        rights_owner = None
    return Metadata(
        name=check_name(given["name"]),
        short_name=short_name_check(given["short_name"]),
        license=license_,
        rights_owner=rights_owner,
        source=check_text("--source", given["source"]),
        # Whole seconds: the older version's checker derives whole seconds, and the
        # newer one needs a multiple of its time resolution, 1 s.
        time_limit=whole_number("--time-limit", given["time_limit"], 1, MAX_TIME_LIMIT, "seconds"),
        memory_limit=whole_number("--memory-limit", given["memory_limit"], MIN_MEMORY_LIMIT, MAX_MEMORY_LIMIT, "MiB"),
    )
