"""Holds check-tests --json reports to tools/workbench/report/report.schema.json.
  check_json_schema.py REPORT...
Each way a report breaks the schema is named on standard error, with where
in the report; the exit status is 1 when one does, else 0. The Python tests
import problems() instead."""

import json
import os
import sys

import jsonschema

SCHEMA_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools", "workbench",
                           "report", "report.schema.json")


def load_schema():
    with open(SCHEMA_PATH, encoding="utf-8") as file:
        return json.load(file)


def validator(schema=None):
    return jsonschema.Draft202012Validator(load_schema() if schema is None else schema)


def problems(doc, schema=None):
    """Where and how doc breaks the schema, one line each, in a stable order."""
    found = sorted(validator(schema).iter_errors(doc), key=lambda error: list(map(str, error.absolute_path)))
    return ["/".join(map(str, error.absolute_path)) + ": " + error.message for error in found]


def main(paths):
    failed = False
    for path in paths:
        with open(path, encoding="utf-8") as file:
            doc = json.load(file)
        for line in problems(doc):
            sys.stderr.write(f"{path}: {line}\n")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
