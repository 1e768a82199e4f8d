"""The coverage summary after the table: each feature with how many inputs
have it and the first few of them, then the gaps in words. It stays a
screenful for a set of a hundred inputs."""

import os

from .features import GROUPS, required_gaps
from .table import plural

NAMES_SHOWN = 4                 # inputs named on a feature's line; the rest are counted


def common_folder(rows):
    """The folder that every input is in, or None when they are in several."""
    folders = {os.path.dirname(row["shown"]) for row in rows}
    return folders.pop() if len(folders) == 1 else None


def names_text(names):
    shown = ", ".join(names[:NAMES_SHOWN])
    return shown + (f" and {len(names) - NAMES_SHOWN} more" if len(names) > NAMES_SHOWN else "")


def print_gaps(coverage, require_all, out):
    """The gaps in two lists: what a set of valid inputs lacks, which
    --require-all counts, and what only invalid or differing inputs show."""
    gaps, required = coverage["gaps"], required_gaps(coverage)
    if not gaps:
        out.write(f"gaps: none, every one of the {len(coverage['features'])} features is covered\n")
        return
    out.write(f"gaps: {len(gaps)} of {len(coverage['features'])} features no input has\n")
    if required:
        counted = ", a failure under --require-all" if require_all else ", what --require-all asks for"
        out.write(f"  for valid inputs{counted}:\n")
        out.writelines(f"    {gap}\n" for gap in required)
    others = [gap for gap in gaps if gap not in required]
    if others:
        out.write("  for invalid inputs and differences (information only):\n")
        out.writelines(f"    {gap}\n" for gap in others)


def print_coverage(rows, coverage, require_all, out):
    folder = common_folder(rows)
    short = {row["file"]: os.path.basename(row["shown"]) if folder else row["shown"] for row in rows}
    features = coverage["features"]
    id_width = max(len(feature["id"]) for feature in features)
    label_width = max(len(feature["label"]) for feature in features)
    where = f" (names in {folder}/)" if folder else ""
    out.write(f"coverage of {len(features)} features by {plural(len(rows), 'input')}{where}:\n")
    for group in GROUPS:
        out.write(f"  {group}\n")
        for feature in (f for f in features if f["group"] == group):
            tests = feature["tests"]
            found = f"{len(tests):>3}  " + names_text([short[name] for name in tests]) if tests else "  -  gap"
            out.write(f"    {feature['id']:<{id_width}}  {feature['label']:<{label_width}}  {found}\n")
    print_gaps(coverage, require_all, out)
    notes = [row for row in rows if row.get("explain_note")]
    if notes:
        out.write(f"tambril-explain told nothing usable on {plural(len(notes), 'input')}, whose structure, "
                  "steps and loop are not known:\n")
        out.writelines(f"  {short[row['file']]}: {row['explain_note']}\n" for row in notes[:NAMES_SHOWN])
        if len(notes) > NAMES_SHOWN:
            out.write(f"  and {len(notes) - NAMES_SHOWN} more\n")
