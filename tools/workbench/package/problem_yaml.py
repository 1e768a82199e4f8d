"""problem.yaml for each version of the package format, with the keys each
needs and nothing its checker refuses: the older one (verifyproblem, Kattis,
DOMjudge) knows no time limit key and fails on any key it does not know; the
newer one (BAPCtools) takes the time limit in limits.time_limit. Strings are
written double-quoted, so that no text is read as another YAML type."""

import json

from .metadata import problem_uuid

LEGACY, CURRENT = "legacy", "2025-09"


def quoted(text):
    return json.dumps(text, ensure_ascii=False)   # a JSON string is a YAML double-quoted scalar


def problem_yaml(version, metadata, scoring=False):
    """scoring: a problem whose subtasks give points; verifyproblem warns
    unless show_test_data_groups is set once groups hold the cases."""
    lines = [f"problem_format_version: {quoted(version)}"]
    if scoring:
        lines.append("type: scoring")
    elif version == CURRENT:
        lines.append("type: pass-fail")   # a plain string: DOMjudge splits it on spaces
    lines += [
        f"name: {quoted(metadata.name)}",
        f"uuid: {quoted(problem_uuid(metadata.short_name))}",
        f"source: {quoted(metadata.source)}",
        f"license: {quoted(metadata.license)}",
    ]
    if metadata.rights_owner is not None:
        lines.append(f"rights_owner: {quoted(metadata.rights_owner)}")
    if version == LEGACY:
        lines.append("validation: default")
        if scoring:
            lines += ["grading:", "  objective: max", "  show_test_data_groups: true"]
    lines.append("limits:")
    if version == CURRENT:
        lines.append(f"  time_limit: {metadata.time_limit}.0")
    lines.append(f"  memory: {metadata.memory_limit}")
    return ("\n".join(lines) + "\n").encode("utf-8")


def time_limit_file(metadata):
    """.timelimit of the older version, which DOMjudge reads: the seconds alone."""
    return f"{metadata.time_limit}\n".encode("ascii")
