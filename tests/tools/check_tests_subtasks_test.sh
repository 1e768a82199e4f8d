#!/usr/bin/env bash
# check-tests on a made set with subtasks.json: each subtask's tests, its
# tests at its largest N and M and its gaps in the text and the JSON; each
# subtask's features and its gaps among those its constraints allow, in the
# text, the JSON and the page; a malformed subtasks.json refused, naming
# the file.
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
# Each subtask's features are checked on the set below.
sed -n '/^subtasks:/,/^  square.in/p' out | grep -v -e '^    feature gaps' -e '^      ' -e '^    not asked' > got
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

# Features by subtask. single (N = 1) has every feature a lone vertex can
# have, marked and not; trees and small lack some they allow. Only small
# holds the triangle: trees, a forest, is not asked for an odd cycle, nor
# anything of two components (N <= 3). No limit gap, so --require-all fails
# on the feature gaps.
cat > plan2 <<'PLAN'
subtask single 20 max_n=1
subtask trees  30 forest max_n=3
subtask small  50 max_n=3
lone-marked  n_min seed=1
lone         n_min seed=3
line         path n=3 marks=end seed=1
triangle     cycle n=3 marks=count count=1 seed=1
PLAN
"$source/tools/make-set" --build "$build" plan2 set2 > /dev/null || fail "make-set failed on plan2"
status=0
"$source/tools/check-tests" --build "$build" --json set2.json --html set2.html set2 > out 2> err || status=$?
[ "$status" -eq 0 ] || fail "check-tests exited $status on set2 without --require-all: $(cat err)"
cat > expected <<'TEXT'
subtasks: 3, 100 points
  single   20 points  max_n=1: 2 tests, latest answer at step 0
    N = 1: lone-marked.in, lone.in
    M = 0: lone-marked.in, lone.in
    feature gaps: none, it has every one of the 10 features its constraints allow
    not asked, its constraints rule them out: n_max, m_max, connected, components_many, odd_cycle, one_side, both_sides, unmarked_component, even_wins, odd_wins, period_2, late_answer, loop_4, loop_5, tambril_wraps
  trees    30 points  forest max_n=3: 3 tests, latest answer at step 2
    N = 3: line.in
    M = 2: line.in
    feature gaps: 5 of the 20 features its constraints allow:
      subtask trees: no test has a two-coloured component marked on both sides
      subtask trees: no test has a component with edges and no mark
      subtask trees: no test where the odd-step count wins
      subtask trees: no valid test where tambril's loop ends after step 4
      subtask trees: no valid test where tambril's loop runs on until W wraps
    not asked, its constraints rule them out: n_max, m_max, components_many, odd_cycle, late_answer
  small    50 points  max_n=3: 4 tests, latest answer at step 2
    N = 3: line.in, triangle.in
    M = 3: triangle.in
    feature gaps: 4 of the 21 features its constraints allow:
      subtask small: no test has a two-coloured component marked on both sides
      subtask small: no test has a component with edges and no mark
      subtask small: no test where the odd-step count wins
      subtask small: no valid test where tambril's loop runs on until W wraps
    not asked, its constraints rule them out: n_max, m_max, components_many, late_answer
subtask gaps: none, every subtask has a test at its largest N and M
TEXT
sed -n '/^subtasks:/,/^subtask gaps/p' out > got
diff expected got || fail "the subtasks' features differ"
python3 "$source/tests/tools/check_json_schema.py" set2.json || fail "set2.json not as the report schema describes"
python3 - <<'PY' || fail "see above"
import json
single, trees, small = json.load(open("set2.json"))["subtasks"]["subtasks"]
assert single["features"] == ["n_min", "m_min", "marks_none", "marks_all", "isolated", "isolated_marked",
                              "initial_wins", "known_difference", "period_1", "loop_1"], single["features"]
assert (single["allowed"], single["feature_gaps"]) == (10, []), single
assert "odd_cycle" in small["features"] and "odd_cycle" not in trees["features"], (small, trees)
odd = [entry for entry in trees["not_asked"] if entry["id"] == "odd_cycle"]
assert odd == [{"id": "odd_cycle", "because": "forest: a forest has no cycle at all"}], trees["not_asked"]
assert not any("odd cycle" in gap for gap in trees["feature_gaps"]), trees["feature_gaps"]
assert trees["feature_gaps"][0] == "subtask trees: no test has a two-coloured component marked on both sides"
PY
grep -qF '<td>10 of 10</td><td>none</td>' set2.html || fail "the page does not show single's features"
grep -qF '<span class="gap">subtask trees: no test where the odd-step count wins</span>' set2.html ||
  fail "the page does not show trees' feature gaps"
grep -qF '<span title="forest: a forest has no cycle at all">odd_cycle</span>' set2.html ||
  fail "the page does not show why trees is not asked for an odd cycle"
status=0
"$source/tools/check-tests" --build "$build" --require-all set2 > out 2> err || status=$?
[ "$status" -eq 1 ] || fail "check-tests --require-all exited $status on set2's feature gaps, not 1"
grep -qx '    feature gaps: 5 of the 20 features its constraints allow, a failure under --require-all:' out ||
  fail "no feature gaps line under --require-all: $(cat out)"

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
