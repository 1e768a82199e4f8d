#!/usr/bin/env bash
# check-tests' scoring on a small made set with subtasks, end to end: each
# candidate's points per subtask (all of them only when every test of the
# subtask passes) and its score in the matrix, the candidates' lines, the
# JSON and the page; scores declared by @EXPECTED_SCORE@ and by
# submissions.yaml, met and broken (exit 1, naming the candidate and what
# differs); partially_accepted/; declarations refused before any run (exit
# 2, naming the file and the line); and a set without subtasks.json judged
# without scores.
#   check_tests_scoring_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
check="$source/tools/check-tests"
work=$(mktemp -d "${TMPDIR:-/tmp}/check-tests-scoring-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TMPDIR="$work"
cd "$work"

# tiny holds square and line, trees line and long, full all three.
cat > plan <<'PLAN'
subtask tiny  40 max_n=5
subtask trees 30 forest
subtask full  30
square  cycle n=4 marks=count count=2 seed=1
line    path n=3 marks=end seed=1
long    path n=8 marks=end seed=2
PLAN
"$source/tools/make-set" --build "$build" plan set > /dev/null 2>&1 || fail "make-set failed"

# The right answer in Python (tests/tools/submissions), and partial ones
# that answer 0 where their class of solution goes wrong: beyond N = 5, or
# on a graph with a cycle (M >= N).
right="$source/tests/tools/submissions/accepted/stdio.py"
candidate() {  # candidate FILE CONDITION [COMMENT]: right where CONDITION holds, else 0
  mkdir -p "$(dirname "$1")"
  { echo '#!/usr/bin/env python3'; [ -z "${3:-}" ] || echo "# $3"; sed -e '1d' -e "s/^print(best)\$/print(best if $2 else 0)/" "$right"; } > "$1"
  grep -q "if $2 else 0" "$1" || fail "no candidate made from $right"
  chmod +x "$1"
}
candidate subs/accepted/right.py "True"
candidate subs/partially_accepted/small_only.py "n <= 5" "@EXPECTED_SCORE@: 40"
candidate subs/partially_accepted/trees_only.py "m < n"
candidate subs/wrong_answer/never.py "False"
cat > subs/submissions.yaml <<'YAML'
# trees_only: the trees alone.
partially_accepted/trees_only.py:
  score: 30
  permitted: [AC, WA]
  secret/trees: {permitted: [AC]}
  secret/tiny:
    required: [WA]
YAML

run() {  # run STATUS ARGUMENT...: check-tests, its report in out, its errors in err
  local wanted=$1 status=0
  shift
  "$check" --build "$build" --time-limit 5 "$@" > out 2> err || status=$?
  [ "$status" -eq "$wanted" ] || fail "check-tests $* exited $status, not $wanted: $(cat out err)"
}

# Every declaration met: the points below the verdicts, the score in each line.
run 0 --submissions subs --json set.json --html set.html set
sed -n '/^  subtask tiny (40) /,/^  score /p' out | tr -s ' ' > got
cat > expected <<'TEXT'
 subtask tiny (40) 40 40 0 0
 subtask trees (30) 30 0 30 0
 subtask full (30) 30 0 0 0
 score 100/100 40/100 30/100 0/100
TEXT
diff expected got || fail "the matrix's points differ"
grep -Eq '^  partially_accepted/small_only\.py +partially_accepted, score 40 +score 40/100 +caught by 1 input: set/long\.in, WRONG ANSWER \(expected 4, got 0\)$' out ||
  fail "small_only's line: $(cat out)"
grep -Eq '^  partially_accepted/trees_only\.py +partially_accepted, score 30 +score 30/100 ' out || fail "trees_only's line: $(cat out)"
grep -qx 'expectations: all 4 met' out || fail "not every expectation met: $(cat out)"
python3 "$source/tests/tools/check_json_schema.py" set.json || fail "set.json not as the report schema describes"
python3 - <<'PY' || fail "see above"
import json
candidates = {c["label"]: c for c in json.load(open("set.json"))["candidates"]}
small = candidates["partially_accepted/small_only.py"]["score"]
assert small == {"points": 40, "max": 100, "declared": [40, 40], "subtasks": [
    {"name": "tiny", "points": 40, "max": 40, "tests": 2, "failed": 0, "first_failure": None},
    {"name": "trees", "points": 0, "max": 30, "tests": 2, "failed": 1,
     "first_failure": {"file": "set/long.in", "verdict": "WRONG ANSWER", "detail": "expected 4, got 0"}},
    {"name": "full", "points": 0, "max": 30, "tests": 3, "failed": 1,
     "first_failure": {"file": "set/long.in", "verdict": "WRONG ANSWER", "detail": "expected 4, got 0"}}]}, small
assert candidates["accepted/right.py"]["score"]["declared"] is None, candidates["accepted/right.py"]
assert [c["score"]["points"] for c in candidates.values()] == [100, 40, 30, 0]
assert candidates["partially_accepted/trees_only.py"]["judged_by"] == \
    "folder partially_accepted/, score 30 by submissions.yaml lines 3, 5, 6", \
    candidates["partially_accepted/trees_only.py"]["judged_by"]
PY
grep -q '<tr class="points total"><td class="name">score</td><td class="points full" ' set.html ||
  fail "the page shows no score row"

# What differs from a declaration fails the run, naming the candidate.
failing() {  # failing YAML SENTENCE: the run with this submissions.yaml fails with SENTENCE
  printf '%s\n' "$1" > subs/submissions.yaml
  run 1 --submissions subs set
  grep -qxF "  $2" out || fail "no failure '$2' with $1: $(sed -n '/^expectations/,$p' out)"
}
failing 'partially_accepted/trees_only.py: {score: 40}' \
  "partially_accepted/trees_only.py scores 30 (tiny 0, trees 30, full 0), not the 40 that submissions.yaml line 1 declares"
failing 'partially_accepted/*: {secret/trees: {required: [TLE]}}' \
  "partially_accepted/small_only.py never gets TLE in subtask trees, as submissions.yaml line 1 requires (2 tests)"
failing 'partially_accepted/small_only.py: {secret/full: {permitted: [AC]}}' \
  "partially_accepted/small_only.py gets WRONG ANSWER (expected 4, got 0) on set/long.in in subtask full, which submissions.yaml line 1 does not permit (permitted: AC)"
failing 'wrong_answer/never.py: {secret/tiny: {score: 40}}' \
  "wrong_answer/never.py scores 0 in subtask tiny, not the 40 that submissions.yaml line 1 declares: WRONG ANSWER (expected 2, got 0) on line.in"
failing 'accepted: {permitted: [WA]}' \
  "accepted/right.py gets OK on set/line.in (and 2 more), which submissions.yaml line 1 does not permit (permitted: WA)"
rm subs/submissions.yaml

# partially_accepted/ asks for some points and not all; the folder's rule
# stands beside a declared score.
mkdir parts
candidate parts/partially_accepted/all.py "True"
candidate parts/partially_accepted/none.py "False"
run 1 --submissions parts set
grep -qxF "  partially_accepted/all.py scores all 100 points: it belongs in accepted/" out || fail "all.py: $(cat out)"
grep -qxF "  partially_accepted/none.py scores 0 of 100: a partial solution scores some points" out || fail "none.py: $(cat out)"

# Refused before anything runs: exit 2, one line naming the file and the line.
refused() {  # refused REASON YAML [COMMENT]: a candidate with COMMENT and that submissions.yaml is refused
  rm -rf bad && mkdir bad
  candidate bad/partially_accepted/p.py "n <= 5" "${3:-}"
  [ -z "$2" ] || printf '%s\n' "$2" > bad/submissions.yaml
  run 2 --submissions bad set
  [ "$(cat err)" = "check-tests: $1" ] || fail "refusal '$1': $(cat err)"
  [ ! -s out ] || fail "output before the refusal '$1': $(cat out)"
}
refused "bad/partially_accepted/p.py line 2: a score of 50 is not a sum of the subtasks' points (tiny 40, trees 30, full 30)" \
  "" "@EXPECTED_SCORE@: 50"
refused "bad/partially_accepted/p.py line 2: @EXPECTED_SCORE@ forty is not a whole number of points" "" "@EXPECTED_SCORE@: forty"
refused "bad/submissions.yaml line 2: a score from 45 to 55 is not a sum of the subtasks' points (tiny 40, trees 30, full 30)" \
  $'partially_accepted/p.py:\n  score: [45, 55]'
refused "bad/partially_accepted/p.py: its @EXPECTED_SCORE@ (line 2) declares a score of 40, but submissions.yaml line 1 70" \
  'partially_accepted/p.py: {score: 70}' "@EXPECTED_SCORE@: 40"
refused "bad/submissions.yaml line 1: the set has no subtask small (its subtasks: tiny, trees, full)" \
  'partially_accepted/p.py: {secret/small: {permitted: [AC]}}'
refused "bad/submissions.yaml line 1: subtask tiny scores 0 or 40, never 20" 'partially_accepted/p.py: {secret/tiny: {score: 20}}'
refused "bad/submissions.yaml line 3: permitted names an unknown verdict 'MLE' (known: AC, WA, TLE, RTE)" \
  $'# verdicts\npartially_accepted/p.py:\n  permitted: [AC, MLE]'
refused "bad/submissions.yaml line 2: unknown key 'points' (score, permitted, required, secret/NAME)" \
  $'partially_accepted/p.py:\n  points: 40'
refused "bad/submissions.yaml line 1: an anchor (&) is more YAML than a submissions.yaml holds" 'partially_accepted/p.py: &mine {score: 40}'
refused "bad/submissions.yaml line 3: the key score is given twice (first on line 2)" \
  $'partially_accepted/p.py:\n  score: 40\n  score: 40'
refused "bad/submissions.yaml line 2: a tab in the indentation (YAML indents with spaces)" $'partially_accepted/p.py:\n\tscore: 40'

# --suggest-limits keeps each partial candidate's score: slow.py, right but
# burning 3 s of CPU beyond N = 5, far over any limit proposed here (1 s, a
# whole --time-round, from Python's start), loses trees by time alone and
# keeps its 40; declaring 70 it fails.
mkdir limits
candidate limits/accepted/right.py "True"
candidate limits/partially_accepted/slow.py "n <= 5 or burn()" "@EXPECTED_SCORE@: 40"
sed -i 's/^import sys$/import sys, time\ndef burn():\n    while time.process_time() < 3:\n        pass\n    return True/' \
  limits/partially_accepted/slow.py
grep -q 'def burn' limits/partially_accepted/slow.py || fail "slow.py not made"
run 0 --suggest-limits --time-round 1 --submissions limits --json limits.json --html limits.html set
grep -Eq '^    partially_accepted/slow\.py +score 40/100 \(declared 40\) kept; under: at most [0-9.]+ s on set/(line|square)\.in \(tiny\); over: stopped at 1\.5 s on set/long\.in \(trees\)$' out ||
  fail "slow.py's score against the limits: $(sed -n '/^time limit/,/^memory limit/p' out)"
python3 "$source/tests/tools/check_json_schema.py" limits.json || fail "limits.json not as the report schema describes"
grep -Eq '<li>partially_accepted/slow\.py: score 40/100 kept; under: [0-9.]+ s on set/(line|square)\.in \(tiny\); over: stopped at 1\.5 s on set/long\.in \(trees\)</li>' limits.html ||
  fail "the page shows no partial candidate under the limits"
sed -i 's/@EXPECTED_SCORE@: 40/@EXPECTED_SCORE@: 70/' limits/partially_accepted/slow.py
run 1 --suggest-limits --time-round 1 --submissions limits set
grep -Eq '^  partially_accepted/slow\.py scores 40 under the proposed limits \(1 s, [0-9]+ MiB\), not the 70 it declares$' out ||
  fail "slow.py declaring 70: $(sed -n '/^limits that fail/,$p' out)"

# A set without subtasks.json: judged as ever, no points anywhere; a
# partial solution cannot be scored there, and a declared score is refused.
cp -r set plain && rm plain/subtasks.json
rm -rf subs/partially_accepted
run 0 --submissions subs --json plain.json plain
! grep -q 'score' out || fail "points on a set without subtasks: $(cat out)"
python3 -c 'import json, sys; sys.exit(any("score" in c for c in json.load(open("plain.json"))["candidates"]))' ||
  fail "plain.json has scores"
run 1 --submissions parts plain
grep -qxF "  partially_accepted/all.py cannot be scored: the set has no subtasks (a partial solution needs a set with subtasks.json)" out ||
  fail "a partial solution on a set without subtasks: $(cat out)"
candidate subs/accepted/declared.py "True" "@EXPECTED_SCORE@: 100"
run 2 --submissions subs plain
[ "$(cat err)" = "check-tests: subs/accepted/declared.py line 2 declares a score, but the set has no subtasks to score it by (a set that make-set made from a plan with subtasks holds subtasks.json)" ] ||
  fail "a declared score on a set without subtasks: $(cat err)"

echo "check-tests scoring test passed"
