"""tools/workbench/report/report.schema.json: a valid schema, that two real reports
of check-tests (candidates judged, and --suggest-limits) meet, and that
refuses each report broken one way (a verdict misspelt, a key missing or
added, a value of another type).
    report_schema_test.py BUILD_DIR SOURCE_DIR"""

import copy
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

build, source = (os.path.abspath(path) for path in sys.argv[1:3])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_json_schema  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


schema = check_json_schema.load_schema()
try:
    jsonschema.Draft202012Validator.check_schema(schema)
except jsonschema.SchemaError as error:
    check(False, f"the schema itself: {error.message}")
check(schema["$defs"]["verdict"]["enum"] == ["OK", "WRONG ANSWER", "NO ANSWER", "RUN-TIME ERROR", "TIME LIMIT",
                                             "MEMORY LIMIT", "NOT RUN"], "the verdicts of the schema")

work = tempfile.mkdtemp(prefix="report-schema-test.")
os.mkdir(os.path.join(work, "set"))
with open(os.path.join(work, "set", "1.dat"), "w") as file:
    file.write("5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n")      # answer 3
PROGRAMS = {"accepted/right.sh": "echo 3", "wrong_answer/off.sh": "echo 4", "run_time_error/exits.sh": "exit 3"}
for name, line in PROGRAMS.items():
    path = os.path.join(work, "submissions", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        file.write("#!/bin/sh\n" + line + "\n")
    os.chmod(path, 0o755)


def report(name, *options):
    """check-tests' --json document with these options, run in the scratch folder."""
    path = os.path.join(work, name)
    run = subprocess.run([sys.executable, os.path.join(source, "tools", "check-tests"), "--build", build, "--no-sandbox",
                          "--submissions", "submissions", "--json", path, *options, "set"], cwd=work,
                         capture_output=True, text=True, timeout=300, env=dict(os.environ, TMPDIR=work))
    check(run.returncode == 0, f"check-tests {' '.join(options)} exited {run.returncode}: {run.stderr[-2000:]}")
    with open(path, encoding="utf-8") as file:
        return json.load(file)


judged = report("judged.json")
limits = report("limits.json", "--suggest-limits", "--repeat", "1")
for name, doc in (("judged", judged), ("suggest-limits", limits)):
    check(check_json_schema.problems(doc) == [], f"{name}: {check_json_schema.problems(doc)}")
check([run["verdict"] for candidate in judged["candidates"] for run in candidate["runs"]]
      == ["OK", "WRONG ANSWER", "RUN-TIME ERROR"], "the judged report's verdicts")


def broken(doc, change):
    doc = copy.deepcopy(doc)
    change(doc)
    return doc


run = lambda doc: doc["candidates"][0]["runs"][0]
BROKEN = [  # what is broken, the report so broken
    ("a verdict misspelt", broken(judged, lambda d: run(d).update(verdict="ACCEPTED"))),
    ("a verdict in another case", broken(judged, lambda d: run(d).update(verdict="ok"))),
    ("a run without its verdict", broken(judged, lambda d: run(d).pop("verdict"))),
    ("a run with a key of its own", broken(judged, lambda d: run(d).update(memory=1))),
    ("a time as text", broken(judged, lambda d: run(d).update(cpu_seconds="0.01"))),
    ("an unknown expectation", broken(judged, lambda d: d["candidates"][0].update(expectation="accepted/"))),
    ("a candidate without its failure", broken(judged, lambda d: d["candidates"][0].pop("failure"))),
    ("the summary without its problems", broken(judged, lambda d: d["summary"].pop("problems"))),
    ("judging's figures in part", broken(judged, lambda d: d["summary"].pop("expectations_failed"))),
    ("a solver's verdict misspelt", broken(judged, lambda d: d["inputs"][0]["solution"].update(verdict="answered"))),
    ("an unknown agreement", broken(judged, lambda d: d["inputs"][0].update(agreement="same"))),
    ("no coverage", broken(judged, lambda d: d.pop("coverage"))),
    ("a key of its own at the top", broken(judged, lambda d: d.update(extra=[]))),
    ("a limit as text", broken(limits, lambda d: d["limits"]["time"].update(limit="0.1"))),
    ("a limits run misspelt", broken(limits, lambda d: d["limits"]["candidates"][0]["runs"][0].update(verdict="TLE"))),
    ("an unknown role", broken(limits, lambda d: d["limits"]["candidates"][0].update(role="fast"))),
]
for what, doc in BROKEN:
    check(check_json_schema.problems(doc) != [], f"{what}: not refused")

# The script the shell tests run: silent on a good report, else each problem
# named with where it is, and exit status 1.
bad_path = os.path.join(work, "bad.json")
with open(bad_path, "w", encoding="utf-8") as file:
    json.dump(BROKEN[0][1], file)
script = os.path.join(source, "tests", "tools", "check_json_schema.py")
good = subprocess.run([sys.executable, script, os.path.join(work, "judged.json")], capture_output=True, text=True)
check((good.returncode, good.stdout, good.stderr) == (0, "", ""), f"a good report: {good}")
bad = subprocess.run([sys.executable, script, bad_path], capture_output=True, text=True)
check(bad.returncode == 1 and bad.stdout == "" and bad.stderr.startswith(f"{bad_path}: candidates/0/runs/0/verdict: ")
      and len(bad.stderr.splitlines()) == 1, f"a report with a misspelt verdict: {bad}")

subprocess.run(["rm", "-rf", work], check=True)
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
print(f"report schema test: {'FAILED' if failures else 'passed'}")
sys.exit(1 if failures else 0)
