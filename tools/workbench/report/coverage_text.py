"""The coverage summary after the table: each feature with how many inputs
have it and the first few of them, then the gaps in words. It stays a
screenful for a set of a hundred inputs."""

import os

from ..testset.answer_step import latest
from ..testset.features import GROUPS, FEATURES, required_gaps
from ..testset.verdicts import EXPECTED_INVALID
from ..names import plural

NAMES_SHOWN = 4                 # inputs named on a feature's line; the rest are counted


def common_folder(rows):
    """The folder that every input is in, or None when they are in several; a
    made set's invalid inputs count as in the set's folder."""
    folders = set()
    for row in rows:
        folder = os.path.dirname(row.shown)
        folders.add(os.path.dirname(folder) if row.expected.status in EXPECTED_INVALID else folder)
    return folders.pop() if len(folders) == 1 else None


def names_text(names):
    shown = ", ".join(names[:NAMES_SHOWN])
    return shown + (f" and {len(names) - NAMES_SHOWN} more" if len(names) > NAMES_SHOWN else "")


def print_gaps(coverage, require_all, out):
    """The gaps in two lists: what a set of valid inputs lacks, which
    --require-all counts, and what only invalid or differing inputs show,
    which it counts too when a made set's invalid inputs are in the run."""
    gaps, required = coverage["gaps"], set(required_gaps(coverage))
    if not gaps:
        out.write(f"gaps: none, every one of the {len(coverage['features'])} features is covered\n")
        return
    out.write(f"gaps: {len(gaps)} of {len(coverage['features'])} features no input has\n")
    counted = ", a failure under --require-all" if require_all else ", what --require-all asks for"
    for_valid = {feature.gap for feature in FEATURES if feature.for_valid}
    for heading, listed in (("for valid inputs", [gap for gap in gaps if gap in for_valid]),
                            ("for invalid inputs and differences", [gap for gap in gaps if gap not in for_valid])):
        if listed:
            asked = counted if listed[0] in required else " (information only)"
            out.write(f"  {heading}{asked}:\n")
            out.writelines(f"    {gap}\n" for gap in listed)


def print_latest(rows, short, out):
    """The latest step at which an input's answer is first reached: a
    solution that stops after fewer steps is caught by no input."""
    step, files = latest(rows)
    if step is None:
        out.write("latest answer: no valid input tells its steps\n")
        return
    out.write(f"latest answer: first reached at step {step}, in {names_text([short[name] for name in files])}; "
              f"a solution that stops after a fixed number of steps below {step} is caught\n")


def print_coverage(rows, coverage, require_all, out):
    folder = common_folder(rows)
    short = {row.file: os.path.relpath(row.shown, folder) if folder else row.shown for row in rows}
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
    print_latest(rows, short, out)
    notes = [row for row in rows if row.explain_note]
    if notes:
        out.write(f"tambril-explain told nothing usable on {plural(len(notes), 'input')}, whose structure, "
                  "steps and loop are not known:\n")
        out.writelines(f"  {short[row.file]}: {row.explain_note}\n" for row in notes[:NAMES_SHOWN])
        if len(notes) > NAMES_SHOWN:
            out.write(f"  and {len(notes) - NAMES_SHOWN} more\n")


def print_subtask_features(s, require_all, out):
    """A subtask's gaps among the features its constraints allow, and the
    features they rule out."""
    gaps, allowed = s["feature_gaps"], s["allowed"]
    if gaps:
        counted = ", a failure under --require-all" if require_all else ""
        out.write(f"    feature gaps: {len(gaps)} of the {allowed} features its constraints allow{counted}:\n")
        out.writelines(f"      {gap}\n" for gap in gaps)
    else:
        out.write(f"    feature gaps: none, it has every one of the {allowed} features its constraints allow\n")
    if s["not_asked"]:
        out.write(f"    not asked, its constraints rule them out: {', '.join(n['id'] for n in s['not_asked'])}\n")


def print_subtasks(rows, covered, require_all, out):
    """Each subtask of a made set: its points, tests, latest answer, the
    tests at its largest N and M and its feature gaps; then its limit gaps;
    --require-all counts both as the features' gaps; then each input's
    subtasks."""
    folder = common_folder(rows)
    short = {row.file: os.path.relpath(row.shown, folder) if folder else row.shown for row in rows}
    subtasks = covered["subtasks"]
    out.write(f"subtasks: {len(subtasks)}, {sum(s['points'] for s in subtasks)} points\n")
    width = max(len(subtask["name"]) for subtask in subtasks)
    for s in subtasks:
        step = "-" if s["latest_answer_at"] is None else s["latest_answer_at"]
        out.write(f"  {s['name']:<{width}}  {s['points']:>3} points  {' '.join(s['constraints']) or 'full limits'}: "
                  f"{plural(len(s['tests']), 'test')}, latest answer at step {step}\n")
        for what, key in (("N", "n"), ("M", "m")):
            at = s["at_max_" + key]
            out.write(f"    {what} = {s['max_' + key]}: {names_text([short[f] for f in at]) if at else 'gap'}\n")
        print_subtask_features(s, require_all, out)
    gaps = [gap for s in subtasks for gap in s["gaps"]]
    if gaps:
        out.write(f"subtask gaps{', a failure under --require-all' if require_all else ''}:\n")
        out.writelines(f"  {gap}\n" for gap in gaps)
    else:
        out.write("subtask gaps: none, every subtask has a test at its largest N and M\n")
    out.write("subtasks of each input:\n")
    out.writelines(f"  {short[m['file']]}: {', '.join(m['subtasks']) or 'none'}\n" for m in covered["members"])
