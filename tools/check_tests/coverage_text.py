"""The coverage summary after the table: each feature with how many inputs
have it and the first few of them, then the gaps in words. It stays a
screenful for a set of a hundred inputs."""

import os

from .features import GROUPS
from .table import plural

NAMES_SHOWN = 4                 # inputs named on a feature's line; the rest are counted


def common_folder(rows):
    """The folder that every input is in, or None when they are in several."""
    folders = {os.path.dirname(row["shown"]) for row in rows}
    return folders.pop() if len(folders) == 1 else None


def names_text(names):
    shown = ", ".join(names[:NAMES_SHOWN])
    return shown + (f" and {len(names) - NAMES_SHOWN} more" if len(names) > NAMES_SHOWN else "")


def print_coverage(rows, coverage, require_all, out):
    folder = common_folder(rows)
    short = {row["file"]: os.path.basename(row["shown"]) if folder else row["shown"] for row in rows}
    features = coverage["features"]
    id_width = max(len(feature["id"]) for feature in features)
    label_width = max(len(feature["label"]) for feature in features)
    where = f" (names in {folder}/)" if folder else ""
    out.write(f"coverage: which of {len(features)} features the {plural(len(rows), 'input')} have{where}\n")
    for group in GROUPS:
        out.write(f"  {group}\n")
        for feature in (f for f in features if f["group"] == group):
            tests = feature["tests"]
            found = f"{len(tests):>3}  " + names_text([short[name] for name in tests]) if tests else "  -  gap"
            out.write(f"    {feature['id']:<{id_width}}  {feature['label']:<{label_width}}  {found}\n")
    gaps = coverage["gaps"]
    if gaps:
        failure = ", a failure under --require-all" if require_all else ""
        out.write(f"gaps: {len(gaps)} of {len(features)} features no input has{failure}\n")
        out.writelines(f"  {gap}\n" for gap in gaps)
    else:
        out.write(f"gaps: none, every one of the {len(features)} features is covered\n")
    notes = [row for row in rows if row.get("explain_note")]
    if notes:
        out.write(f"tambril-explain told nothing usable on {plural(len(notes), 'input')}, whose structure, "
                  "steps and loop are not known:\n")
        out.writelines(f"  {short[row['file']]}: {row['explain_note']}\n" for row in notes[:NAMES_SHOWN])
        if len(notes) > NAMES_SHOWN:
            out.write(f"  and {len(notes) - NAMES_SHOWN} more\n")
