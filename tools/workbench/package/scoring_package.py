"""The packages of a set made from a plan with subtasks: scoring problems in
both versions and the zip, each subtask a test group (groups.py), the
partial solutions where each version looks for them
(partial_submissions.py). Every test of a group is checked by the validator
under the group's flags before anything is written."""

import os

from .. import programs as lookup
from ..errors import Failure
from ..names import shown
from ..testset import validator
from ..testset.folder import SUBTASKS
from ..testset.subtask_coverage import read_subtasks
from . import archive, groups, partial_submissions, shipped, statement
from .input_visualizer import visualizer_files
from .problem_yaml import CURRENT, LEGACY, problem_yaml, time_limit_file


def set_subtasks(set_path):
    """(subtasks, tests' records) of a set made with subtasks, else None."""
    path = os.path.join(set_path, SUBTASKS)
    if not os.path.isfile(path):
        return None
    return read_subtasks(path)


def check_groups(check, grouped):
    for subtask, cases in grouped:
        for _, test in cases:
            status, reason = validator.verdict(check, test.data, shown(test.path), subtask.flags())
            if status != validator.ACCEPTED:
                raise Failure(f"{shown(test.path)} is in subtask {subtask.name}, but the input validator under "
                              f"{' '.join(subtask.flags())} ends with exit status {status}"
                              + (f": {reason}" if reason else ""))


def common_files(version, info, scoring=True):
    """The files of one version that hold no test: problem.yaml, the
    validator's source, the statement and the version's own (pass-fail
    packages have them too)."""
    with open(shipped.validator_source(), "rb") as file:
        validator_source = file.read()
    files = {"problem.yaml": problem_yaml(version, info, scoring=scoring),
             "input_validators/validator.cpp": validator_source}
    text = statement.statement(info)
    if version == LEGACY:
        files["problem_statement/problem.en.tex"] = text
        files[".timelimit"] = time_limit_file(info)
    else:
        files["statement/problem.en.tex"] = text
        files.update(visualizer_files())
    return files


def scoring_files(found, set_path, info, sample_case, secret, invalid, judges, drawn, options, notes):
    """({path within OUTDIR: bytes}, {path within OUTDIR: link target})."""
    subtasks, records = found
    check = lookup.locate(("input_validator",), options.get("build"))["input_validator"]
    grouped = groups.memberships(subtasks, records, secret, set_path, notes)
    check_groups(check, grouped)
    broken = groups.breaking_cases(check, grouped, secret)
    unbroken = [subtask.name for subtask, _ in grouped
                if subtask.flags() and subtask.name not in {s.name for s, _ in broken}]
    if unbroken:
        notes.append(f"every test meets subtask {', '.join(unbroken)}: data/invalid_input has no input that "
                     "proves the validator holds to its flags")
    sources = partial_submissions.partial_sources(options.get("submissions", shipped.submissions_path()))
    judged = partial_submissions.to_judge(judges)
    verdicts = partial_submissions.judged(judged, grouped, info, options) if judged else {}
    legacy_judges, current_judges, zip_judges = partial_submissions.placed_files(judges, verdicts, sources, grouped,
                                                                                 notes)

    short = info.short_name
    legacy_data, legacy_links = groups.legacy_data(sample_case, grouped, drawn)
    current_data, current_links = groups.current_data(sample_case, grouped, drawn, invalid, broken)
    legacy = {**common_files(LEGACY, info), **legacy_data, **legacy_judges}
    current = {**common_files(CURRENT, info), **current_data, **current_judges}
    files = {f"{LEGACY}/{short}/{path}": data for path, data in legacy.items()}
    files.update({f"{CURRENT}/{short}/{path}": data for path, data in current.items()})
    links = {f"{LEGACY}/{short}/{path}": target for path, target in legacy_links.items()}
    links.update({f"{CURRENT}/{short}/{path}": target for path, target in current_links.items()})
    page = statement.statement_html(info, drawn.get(f"data/sample/01-{groups.SAMPLE_NAME}.svg"))
    in_zip = {path: data for path, data in legacy.items() if not path.startswith("submissions/")}
    files[f"{LEGACY}/{short}.zip"] = archive.zipped({**groups.resolved(in_zip, legacy_links), **zip_judges,
                                                     "problem.html": page})
    return files, links
