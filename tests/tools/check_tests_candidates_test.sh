#!/usr/bin/env bash
# Checks check-tests' judging of candidate solutions end to end, on the
# submissions in tests/tools/submissions and a small set made here: the
# matrix and each candidate's line, the expectations of the four folders met
# and failed (in words, exit 1), a source that does not compile, a forking
# hanger ended with all its processes, the set's folder left as it was, the
# candidates in the JSON, and the refusals of bad input (exit 2, before any run).
#   check_tests_candidates_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
check="$source/tools/check-tests"
submissions="$source/tests/tools/submissions"
work=$(mktemp -d "${TMPDIR:-/tmp}/check-tests-candidates-test.XXXXXX")
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
report_schema() {  # report_schema REPORT...: each as tools/workbench/report/report.schema.json describes it
  python3 "$source/tests/tools/check_json_schema.py" "$@" || fail "$* not as the report schema describes"
}
mkdir "$work/tmp" "$work/cwd" "$work/set"
export TMPDIR="$work/tmp"
cd "$work/cwd"

set=$work/set
printf '5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n' > "$set/1-path.dat"     # 3, at step 2
printf '3\n1 0 0\n2\n1 2\n2 1\n' > "$set/2-repeated.dat"                # invalid: not judged
printf '3\n1 0 0\n1\n2 3\n' > "$set/3-initial.dat"                      # 1: the initial count alone
snapshot() { (cd "$set" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort && cat ./*.dat | cksum); }
before=$(snapshot)

# A CPU time limit that Python's start on a loaded machine stays well within.
run() {  # run STATUS ARGUMENT...: check-tests on the set, its report in $work/out, errors in $work/err
  local wanted=$1 status=0
  shift
  "$check" --build "$build" --time-limit 1 "$@" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" -eq "$wanted" ] || fail "check-tests $* exited $status, not $wanted:
$(cat "$work/out" "$work/err")"
}
line() {  # line PATTERN: the report has a line that matches it
  grep -Eq -- "$1" "$work/out" || fail "no line matching '$1' in:
$(cat "$work/out")"
}

# ---------------------------------------------------------------- every folder meets its expectation
# (exit 1 for the invalid input alone)
export CANDIDATE_TAG=0.$$
run 1 --jobs 2 --submissions "$submissions" --candidate "$submissions/accepted/stdio.py" --json "$work/all.json" "$set"
s='  +' t='([0-9]+\.[0-9]{3}|-)/[0-9]+\.[0-9]{3}s ([0-9]+\.[0-9]M|-)'
line "^8 candidates on 2 valid inputs \(each run: verdict, CPU/wall time, peak memory\):$"
line "^  limits a run: 1 s of CPU time \(stopped after 4 s of wall time\), 256 MiB; runs (in a bubblewrap sandbox|without a sandbox \(.*\)), measured (by a control group \(cgroup v[12]\)|from the reaped processes)$"
line "^  input${s}accepted/simulate\.cpp${s}accepted/stdio\.py${s}accepted/upper_case\.py${s}wrong_answer/junk\.sh${s}wrong_answer/no_initial\.py${s}time_limit_exceeded/forker\.sh${s}run_time_error/crash\.sh${s}$submissions/accepted/stdio\.py$"
line "^  $set/1-path\.dat${s}OK $t${s}OK $t${s}OK $t${s}WRONG ANSWER $t${s}OK $t${s}TIME LIMIT $t${s}RUN-TIME ERROR $t${s}OK $t$"
line "^  $set/3-initial\.dat${s}OK $t${s}OK $t${s}OK $t${s}WRONG ANSWER $t${s}WRONG ANSWER $t${s}TIME LIMIT $t${s}RUN-TIME ERROR $t${s}OK $t$"
[ "$(sed -n '/^8 candidates/,/^candidates:/p' "$work/out" | grep -vc '^  \(limits\|the memory limit\)')" -eq 5 ] ||
  fail "not 2 rows in the matrix"
line "^  accepted/simulate\.cpp${s}accepted${s}OK on every input$"
line "^  wrong_answer/junk\.sh${s}wrong_answer${s}caught by 2 inputs, the first: $set/1-path\.dat, WRONG ANSWER \(expected 3, got \"\\\\x00\\\\xff\\\\x1b\[31m\\\\n5\"\)$"
line "^  wrong_answer/no_initial\.py${s}wrong_answer${s}caught by 1 input: $set/3-initial\.dat, WRONG ANSWER \(expected 1, got 0\)$"
line "^  time_limit_exceeded/forker\.sh${s}time_limit_exceeded${s}caught by 2 inputs, the first: $set/1-path\.dat, TIME LIMIT \(still running after 4 s of wall time\)$"
line "^  run_time_error/crash\.sh${s}run_time_error${s}caught by 2 inputs, the first: $set/1-path\.dat, RUN-TIME ERROR \(signal 11 \(SIGSEGV\)\)$"
line "^  $submissions/accepted/stdio\.py${s}-${s}OK on every input$"
line "^expectations: all 7 met$"
tail -n 1 "$work/out" | grep -q '; 8 candidates on 2 valid inputs: 7 as expected, 0 not, 1 without an expectation -- 1 input with problems$' ||
  fail "summary: $(tail -n 1 "$work/out")"
! grep -q $'[\x01-\x08\x1b]' "$work/out" || fail "a candidate's output reached the report raw"
[ "$(snapshot)" = "$before" ] || fail "the set's folder changed"
grep -q '^check-tests: 16/16 candidate runs done$' "$work/err" || fail "no progress of the runs: $(cat "$work/err")"

# The forker's sleeping children, found by the tag on their command line, are all gone.
tagged() {  # tagged TAG: whether a process runs "sleep 600 TAG" (a zombie does not run)
  local f
  for f in /proc/[0-9]*/cmdline; do
    [ "$(tr '\0' ' ' 2> /dev/null < "$f")" = "sleep 600 $1 " ] &&
      [ "$(awk '{print $3}' "${f%cmdline}stat" 2> /dev/null)" != Z ] && return 0
  done
  return 1
}
# Killed children end at once; the 30 s only keep a failure from hanging.
for _ in $(seq 300); do tagged "$CANDIDATE_TAG" || break; sleep 0.1; done
! tagged "$CANDIDATE_TAG" || fail "a sleeping child of the forker still runs"
unset CANDIDATE_TAG
[ -z "$(ls "$TMPDIR")" ] || fail "scratch left in TMPDIR: $(ls "$TMPDIR")"

report_schema "$work/all.json"
python3 - "$work/all.json" "$set" <<'EOF' || fail "the candidates in the JSON"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
folder = sys.argv[2]
judged = {c["label"]: c for c in doc["candidates"]}
no_initial = judged["wrong_answer/no_initial.py"]
assert no_initial["expectation"] == "wrong_answer" and no_initial["failure"] is None, no_initial
assert no_initial["caught_by"] == [folder + "/3-initial.dat"], no_initial
run = no_initial["runs"][1]
assert run["file"] == folder + "/3-initial.dat" and run["verdict"] == "WRONG ANSWER", run
assert run["detail"] == "expected 1, got 0" and run["answer"] == 0 and isinstance(run["seconds"], float), run
assert isinstance(run["cpu_seconds"], float) and run["cpu_seconds"] <= 1, run
assert run["isolation"] in ("bubblewrap", "none") and run["measured_by"] in ("cgroup v1", "cgroup v2", "rusage"), run
assert run["peak_kib"] is None or run["peak_kib"] > 0, run
assert [r["verdict"] for r in judged["run_time_error/crash.sh"]["runs"]] == ["RUN-TIME ERROR"] * 2
assert judged["accepted/simulate.cpp"]["built"] and judged["accepted/simulate.cpp"]["build_error"] is None
summary = doc["summary"]
assert (summary["candidates"], summary["expectations_met"], summary["expectations_failed"],
        summary["without_expectation"], summary["candidate_time_limit"]) == (8, 7, 0, 1, 1), summary
assert (summary["candidate_wall_limit"], summary["candidate_memory_limit_mib"]) == (4, 256), summary
assert set(summary["isolation"]) == {"sandbox", "sandbox_missing", "measured_by", "memory_limit_by"}, summary
EOF

# ---------------------------------------------------------------- expectations that fail
# Without an input where the initial count alone wins, no_initial.py passes;
# the others fail theirs in each way there is.
rm "$set/3-initial.dat" "$set/2-repeated.dat"
mine=$work/mine
mkdir -p "$mine/accepted" "$mine/wrong_answer" "$mine/time_limit_exceeded" "$mine/run_time_error" "$mine/notes"
cp "$submissions/wrong_answer/no_initial.py" "$submissions/run_time_error/crash.sh" "$mine/wrong_answer/"
cp "$submissions/wrong_answer/junk.sh" "$mine/accepted/"
cp "$submissions/accepted/stdio.py" "$mine/time_limit_exceeded/"
cp "$submissions/accepted/stdio.py" "$mine/run_time_error/"
printf 'int main() { return undeclared; }\n' > "$mine/accepted/broken.cpp"
printf 'not judged\n' > "$mine/.hidden"
run 1 --submissions "$mine" "$set"
line "^  accepted/broken\.cpp${s}accepted${s}does not compile$"
line "^  $set/1-path\.dat${s}not built${s}WRONG ANSWER $t${s}RUN-TIME ERROR $t${s}OK $t${s}OK $t${s}OK $t$"
line "^accepted/broken\.cpp: the compiler says$"
line "^    .*broken\.cpp.*undeclared"
line "^expectations that fail: 6 of 6$"
line "^  accepted/broken\.cpp does not compile$"
line "^  accepted/junk\.sh fails 1 input: $set/1-path\.dat, WRONG ANSWER \(expected 3, got \"\\\\x00\\\\xff\\\\x1b\[31m\\\\n5\"\)$"
line "^  wrong_answer/no_initial\.py passes every input: the set does not catch it$"
line "^  wrong_answer/crash\.sh does worse than a wrong answer: RUN-TIME ERROR \(signal 11 \(SIGSEGV\)\) on $set/1-path\.dat$"
line "^  time_limit_exceeded/stdio\.py never runs over the time limit \(1 s of CPU time\): the set does not catch it$"
line "^  run_time_error/stdio\.py never ends in a run-time error: the set does not catch it$"
tail -n 1 "$work/out" | grep -q '; 6 candidates on 1 valid input: 0 as expected, 6 not -- 6 expectations failed$' ||
  fail "summary: $(tail -n 1 "$work/out")"
grep -qx "check-tests: --submissions: notes/ in $mine is none of accepted/, wrong_answer/, time_limit_exceeded/, run_time_error/, memory_limit_exceeded/ and is not judged" "$work/err" ||
  fail "the stray folder is not named: $(cat "$work/err")"

# A candidate with no expectation never fails the run; the default limit is 2 s.
printf '#!/bin/sh\nexit 4\n' > "$work/mine.sh"
chmod +x "$work/mine.sh"
status=0
"$check" --build "$build" --candidate "$work/mine.sh" "$set" > "$work/out" 2> "$work/err" || status=$?
[ $status -eq 0 ] || fail "a candidate with no expectation changed the exit status to $status"
line "^  limits a run: 2 s of CPU time \(stopped after 7 s of wall time\), 256 MiB; .*$"
line "^  $work/mine\.sh${s}-${s}caught by 1 input: $set/1-path\.dat, RUN-TIME ERROR \(exit status 4\)$"

# ---------------------------------------------------------------- refusals, before any run
refused() {  # refused REASON ARGUMENT...
  local reason=$1
  shift
  run 2 "$@" "$set"
  [ "$(cat "$work/err")" = "check-tests: $reason" ] || fail "check-tests $* said: $(cat "$work/err"), not: $reason"
  [ ! -s "$work/out" ] || fail "check-tests $* printed a report"
}
mkdir "$work/empty"
printf 'echo 3\n' > "$work/plain.sh"
refused "--submissions: no such folder: $work/none" --submissions "$work/none"
refused "--submissions: $work/plain.sh is not a folder" --submissions "$work/plain.sh"
refused "--submissions: $work/empty holds none of the folders accepted/, wrong_answer/, time_limit_exceeded/, run_time_error/, memory_limit_exceeded/" --submissions "$work/empty"
refused "--submissions is given twice" --submissions "$mine" --submissions "$mine"
refused "no such program: $work/none.py" --candidate "$work/none.py"
refused "$work/plain.sh cannot be run: not executable, no #! line, and not a C++ source (.cpp, .cc, .cxx)" --candidate "$work/plain.sh"
refused "$work/empty is a folder, not a program" --candidate "$work/empty"
refused "--candidate needs a program" --candidate=
for limit in 0 -1 1e3 abc 0.0001; do
  refused "--time-limit must be a number of seconds above 0, such as 2 or 0.5" --time-limit "$limit"
done
for limit in 0 -1 1.5 abc; do
  refused "--memory-limit must be a whole number of MiB above 0, such as 256" --memory-limit "$limit"
done
refused "--memory-limit 3 is below the 4 MiB that solution and tambril need on the largest input" --memory-limit 3
mkdir "$work/empty/wrong_answer"
printf '#!/no/shell\n' > "$work/empty/wrong_answer/gone.sh"
refused "$work/empty/wrong_answer/gone.sh cannot be run: its interpreter /no/shell is missing" --submissions "$work/empty"
if [ "$(id -u)" -ne 0 ]; then
  chmod 0 "$work/empty/wrong_answer"
  refused "--submissions: cannot read folder $work/empty/wrong_answer: Permission denied" --submissions "$work/empty"
fi
[ -z "$(ls "$TMPDIR")" ] || fail "scratch left in TMPDIR after a refusal: $(ls "$TMPDIR")"
echo "check-tests candidates: all checks passed"
