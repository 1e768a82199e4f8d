#!/usr/bin/env bash
# check-tests on a made set with subtasks.json: each subtask's tests, its
# tests at its largest N and M and its gaps in the text and the JSON;
# a malformed subtasks.json refused, naming the file.
#   check_tests_subtasks_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/check-tests-subtasks.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TMPDIR="$work"
cd "$work"

# tiny has no test at its largest N, 5; trees (a forest of 3 at most) has
# one at N = 3 and at M = 2.
cat > plan <<'PLAN'
subtask tiny  40 max_n=5 max_m=4
subtask trees 60 forest max_n=3
square  cycle n=4 marks=count count=2 seed=1
line    path n=3 marks=end seed=1
PLAN
"$source/tools/make-set" --build "$build" plan set > /dev/null || fail "make-set failed"
status=0
"$source/tools/check-tests" --build "$build" --json set.json set > out 2> err || status=$?
[ "$status" -eq 0 ] || fail "check-tests exited $status without --require-all: $(cat err)"
cat > expected <<'TEXT'
subtasks: 2, 100 points
  tiny    40 points  max_n=5 max_m=4: 2 tests, latest answer at step 2
    N = 5: gap
    M = 4: square.in
  trees   60 points  forest max_n=3: 1 test, latest answer at step 2
    N = 3: line.in
    M = 2: line.in
subtask gaps:
  subtask tiny has no test at N = 5
subtasks of each input:
  line.in: tiny, trees
  square.in: tiny
TEXT
sed -n '/^subtasks:/,/^  square.in/p' out > got
diff expected got || fail "the subtasks' section differs"
python3 "$source/tests/tools/check_json_schema.py" set.json || fail "set.json not as the report schema describes"
python3 - <<'PY' || fail "see above"
import json
doc = json.load(open("set.json"))["subtasks"]
tiny, trees = doc["subtasks"]
want = {"name": "tiny", "points": 40, "constraints": ["max_n=5", "max_m=4"], "tests": ["set/square.in", "set/line.in"],
        "max_n": 5, "max_m": 4, "at_max_n": [], "at_max_m": ["set/square.in"],
        "gaps": ["subtask tiny has no test at N = 5"]}
got = {key: tiny[key] for key in want}
got["tests"] = sorted(got["tests"], reverse=True)
assert got == want, got
assert (trees["max_n"], trees["max_m"], trees["at_max_n"], trees["gaps"]) == (3, 2, ["set/line.in"], []), trees
assert doc["members"] == [{"file": "set/line.in", "subtasks": ["tiny", "trees"]},
                          {"file": "set/square.in", "subtasks": ["tiny"]}], doc["members"]
PY
status=0
"$source/tools/check-tests" --build "$build" --require-all set > out 2> err || status=$?
[ "$status" -eq 1 ] || fail "check-tests --require-all exited $status, not 1"
grep -qx 'subtask gaps, a failure under --require-all:' out || fail "no gaps line under --require-all: $(cat out)"

# A malformed subtasks.json is bad usage: exit 2, the file named, no report.
cp set/subtasks.json good.json
refused() {  # refused CONTENT WHY
  printf '%s' "$1" > set/subtasks.json
  status=0
  "$source/tools/check-tests" --build "$build" set > out 2> err || status=$?
  [ "$status" -eq 2 ] && [ ! -s out ] || fail "$1: exit $status, output $(cat out)"
  grep -qxF "check-tests: set/subtasks.json is not a subtasks file as make-set writes it: $2" err ||
    fail "$1: $(cat err)"
}
refused '{"subtasks": [' 'Expecting value: line 1 column 15 (char 14)'
refused '[]' 'no "subtasks" and "tests" lists'
refused '{"subtasks": [], "tests": []}' 'no subtask'
refused '{"subtasks": [{"name": "a", "points": 5, "constraints": []}, {"name": "a", "points": 5, "constraints": []}], "tests": []}' \
  'a subtask is named twice'
refused '{"subtasks": [{"name": "a", "points": 5, "constraints": ["max_n=9000"]}], "tests": []}' \
  'subtask a: max_n=9000 is looser than the full limits (N at most 2000)'
refused '{"subtasks": [{"name": "a", "points": "5", "constraints": []}], "tests": []}' \
  'a subtask is not a name, points and constraints: {"name": "a", "points": "5", "constraints": []}'
refused '{"subtasks": [{"name": "a", "points": 5, "constraints": []}], "tests": [{"input": "line.in", "figures": {"n": 3}, "subtasks": []}]}' \
  'a test is not an input, its figures and known subtasks: {"input": "line.in", "figures": {"n": 3}, "subtasks": []}'
python3 - <<'PY'
import json
record = json.load(open("good.json"))
record["tests"][0]["subtasks"].append("huge")
json.dump(record, open("set/subtasks.json", "w"))
PY
status=0
"$source/tools/check-tests" --build "$build" set > out 2> err || status=$?
[ "$status" -eq 2 ] && grep -q '^check-tests: set/subtasks.json is not a subtasks file.*known subtasks' err ||
  fail "an unknown subtask of a test: exit $status, $(cat err)"
echo "check-tests subtasks: all passed"
