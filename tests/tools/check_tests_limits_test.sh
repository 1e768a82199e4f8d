#!/usr/bin/env bash
# Checks end to end, on a set of two inputs and small programs made here, the
# verdicts a source states in @EXPECTED_RESULTS@ (a listed mix met; a list
# whose non-OK verdict never comes, and an unlisted verdict, fail in words;
# the rule shown in the report and the JSON; an unknown name refused), and
# --suggest-limits: the proposed limits with their arithmetic, an accepted
# candidate under them, a too slow and a too big one over them by the margin,
# one that is not caught, a sensitive one (from the CPU time it is known to
# burn), the JSON, the page's chart, and its refusals (exit 2, before any run).
#   check_tests_limits_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
check="$source/tools/check-tests"
work=$(mktemp -d "${TMPDIR:-/tmp}/check-tests-limits-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
report_schema() {  # report_schema REPORT...: each as tools/workbench/report/report.schema.json describes it
  python3 "$source/tests/tools/check_json_schema.py" "$@" || fail "$* not as the report schema describes"
}
mkdir "$work/tmp" "$work/set"
export TMPDIR="$work/tmp"
cd "$work"

printf '5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n' > set/1.dat     # 3
printf '3\n1 0 0\n1\n2 3\n' > set/2.dat                        # 1

run() {  # run STATUS ARGUMENT...: check-tests on the set, its report in $work/out, errors in $work/err
  local wanted=$1 status=0
  shift
  "$check" --build "$build" "$@" set > out 2> err || status=$?
  [ "$status" -eq "$wanted" ] || fail "check-tests $* exited $status, not $wanted:
$(cat out err)"
}
line() {  # line PATTERN: the report has a line that matches it
  grep -Eq -- "$1" out || fail "no line matching '$1' in:
$(cat out)"
}
program() {  # program PATH LINE...: a shell script of these lines
  mkdir -p "$(dirname "$1")"
  local path=$1
  shift
  printf '%s\n' '#!/bin/sh' "$@" > "$path"
  chmod +x "$path"
}
# The right answer for each input of the set, told by its vertex count.
right='read n < tambril.dat; if [ "$n" = 5 ]; then echo 3; else echo 1; fi'

# ---------------------------------------------------------------- @EXPECTED_RESULTS@
program mine/wrong_answer/mixed.sh '# @EXPECTED_RESULTS@: WRONG-ANSWER, TIMELIMIT' \
  'read n < tambril.dat; [ "$n" = 5 ] && { echo 0; exit; }; while :; do :; done'
program mine/accepted/never_wrong.sh '# @EXPECTED_RESULTS@: correct, wrong_answer' "$right"
program mine/wrong_answer/crashes.sh '# @EXPECTED_RESULTS@: WRONG-ANSWER' 'exit 3'
run 1 --time-limit 0.5 --submissions mine --json results.json
s='  +'
line "^  accepted/never_wrong\.sh${s}@EXPECTED_RESULTS@: CORRECT, WRONG_ANSWER${s}OK on every input$"
line "^  wrong_answer/mixed\.sh${s}@EXPECTED_RESULTS@: WRONG-ANSWER, TIMELIMIT${s}caught by 2 inputs, the first: set/1\.dat, WRONG ANSWER \(expected 3, got 0\)$"
line "^expectations that fail: 2 of 3$"
line "^  accepted/never_wrong\.sh never gets WRONG ANSWER, as its @EXPECTED_RESULTS@ asks: the set does not catch it$"
line "^  wrong_answer/crashes\.sh gets RUN-TIME ERROR \(exit status 3\) on set/1\.dat \(and 1 more\), which its @EXPECTED_RESULTS@ does not list$"
report_schema results.json
python3 - results.json <<'EOF' || fail "the expected results in the JSON"
import json, sys
judged = {c["label"]: c for c in json.load(open(sys.argv[1]))["candidates"]}
mixed = judged["wrong_answer/mixed.sh"]
assert mixed["expected_results"] == ["WRONG-ANSWER", "TIMELIMIT"] and mixed["failure"] is None, mixed
assert mixed["judged_by"] == "@EXPECTED_RESULTS@: WRONG-ANSWER, TIMELIMIT", mixed
assert [r["verdict"] for r in mixed["runs"]] == ["WRONG ANSWER", "TIME LIMIT"], mixed["runs"]
EOF

# Without the statement, the folder's rule judges it: TIME LIMIT is worse than a wrong answer.
sed -i '/EXPECTED_RESULTS/d' mine/wrong_answer/mixed.sh
rm mine/accepted/never_wrong.sh mine/wrong_answer/crashes.sh
run 1 --time-limit 0.5 --submissions mine
line "^  wrong_answer/mixed\.sh${s}wrong_answer${s}caught by 2 inputs"
line "^  wrong_answer/mixed\.sh does worse than a wrong answer: TIME LIMIT"

program mine/accepted/typo.sh '# @EXPECTED_RESULTS@: CORRECT, TIMELIMT' "$right"
run 2 --submissions mine
[ "$(cat err)" = "check-tests: mine/accepted/typo.sh: @EXPECTED_RESULTS@ names an unknown verdict TIMELIMT (known: CORRECT, ACCEPTED, WRONG-ANSWER, WRONG_ANSWER, TIMELIMIT, TIME_LIMIT_EXCEEDED, RUN-ERROR, RUN_TIME_ERROR, NO-OUTPUT, MEMORY-LIMIT, MEMORY_LIMIT_EXCEEDED)" ] ||
  fail "the unknown verdict: $(cat err)"
[ ! -s out ] || fail "a report despite the unknown verdict"
rm -r mine

# ---------------------------------------------------------------- --suggest-limits
program limits/accepted/right.sh "$right"
program limits/time_limit_exceeded/spins.sh "$right" 'while :; do :; done'
program limits/time_limit_exceeded/quick.sh "$right"
# 48 MiB, every byte written, then the right answer.
mkdir limits/memory_limit_exceeded
printf '%s\n' '#!/usr/bin/env python3' 'table = bytearray(b"\x01") * (48 << 20)' \
  'print(3 if open("tambril.dat").readline().strip() == "5" else 1)' > limits/memory_limit_exceeded/table.py
chmod +x limits/memory_limit_exceeded/table.py
run 1 --jobs 2 --suggest-limits --repeat 2 --submissions limits --json limits.json --html limits.html
n='[0-9.]+'
line "^limits from 1 accepted candidate, 2 runs each on 2 valid inputs "
line "^  accepted runs under 2 s of CPU time and 256 MiB; runs (in a bubblewrap sandbox|without a sandbox .*), measured "
line "^  accepted/right\.sh${s}accepted${s}set/[12]\.dat${s}$n/$n/${n}s${s}$n[M] on set/[12]\.dat$"
line "^time limit: $n s = $n s \(the slowest accepted run: accepted/right\.sh on set/[12]\.dat\) x 2 \(--time-factor\), rounded up to a multiple of 0\.1 s \(--time-round\)$"
line "^  margin x1\.5 \(--time-margin\): accepted at most $n s, too slow at least $n s on some input$"
line "^    accepted/right\.sh${s}under by the margin: at most $n s$"
line "^    time_limit_exceeded/spins\.sh${s}over by the margin: stopped at $n s on set/[12]\.dat$"
line "^    time_limit_exceeded/quick\.sh${s}not over the limit: at most $n s on set/[12]\.dat$"
line "^memory limit: $n MiB = $n MiB \(the largest accepted peak: accepted/right\.sh on set/[12]\.dat\) x 2 \(--memory-factor\), rounded up to a multiple of 8 MiB \(--memory-round\)$"
line "^    memory_limit_exceeded/table\.py${s}over by the margin: $n MiB on set/[12]\.dat$"
line "^limits that fail: 1$"
line "^  time_limit_exceeded/quick\.sh never goes over the proposed time limit \($n s\): the set does not catch it$"
tail -n 1 out | grep -Eq "; limits proposed: $n s, $n MiB -- 1 limit check failed$" || fail "summary: $(tail -n 1 out)"
! grep -q "wrong_answer\|candidates on" out || fail "suggest-limits judged other candidates"
[ -z "$(ls "$TMPDIR")" ] || fail "scratch left in TMPDIR: $(ls "$TMPDIR")"

report_schema limits.json
python3 - limits.json <<'EOF' || fail "the limits in the JSON"
import json, math, sys
limits = json.load(open(sys.argv[1]))["limits"]
time, memory = limits["time"], limits["memory"]
for proposal in (time, memory):
    steps = max(1, math.ceil(round(proposal["largest"] * proposal["factor"] / proposal["step"], 9)))
    assert math.isclose(proposal["limit"], steps * proposal["step"]), proposal
    assert math.isclose(proposal["over"], proposal["limit"] * 1.5), proposal
standing = {c["label"]: c for c in limits["candidates"]}
right = standing["accepted/right.sh"]
assert len(right["runs"]) == 4 and {r["verdict"] for r in right["runs"]} == {"OK"}, right["runs"]
assert time["largest"] == max(r["cpu_seconds"] for r in right["runs"]), (time, right["runs"])
assert right["time"]["status"] == "under" and right["memory"]["status"] == "under", right
spins = standing["time_limit_exceeded/spins.sh"]
assert spins["limits"]["cpu_seconds"] == time["over"], spins["limits"]
assert spins["time"]["status"] == "over" and spins["time"]["stopped"], spins["time"]
assert spins["time"]["value"] >= time["over"], spins["time"]
table = standing["memory_limit_exceeded/table.py"]
assert table["memory"]["status"] == "over" and table["memory"]["value"] >= 48, table["memory"]
assert limits["failures"] == [f"time_limit_exceeded/quick.sh never goes over the proposed time limit "
                              f"({time['limit']:g} s): the set does not catch it"], limits["failures"]
EOF
grep -q '<h2 id="limits">Proposed limits</h2>' limits.html && grep -q '<svg [^>]*aria-label="time of each run' limits.html &&
  grep -q '<svg [^>]*aria-label="memory of each run' limits.html || fail "no limits section with its charts on the page"
section=$(sed -n '/id="limits"/,/<\/section>/p' limits.html)
grep -q '<circle' <<< "$section" && grep -q '<path' <<< "$section" ||
  fail "the charts lack a dot for a run or a triangle for a stopped one"

# A factor under the margin: the slowest accepted candidate is inside the
# margins. It burns 0.2 s of its own CPU time first (user and system, as a
# run is measured), far more than 2 rounding steps of 0.001 s: its limit is
# then within a step of its use, under the margin of 1.5 on any machine. The
# quick one stays far under: a run of a few milliseconds against the 0.13 s
# or more that the margin leaves.
rm limits/time_limit_exceeded/quick.sh
printf '%s\n' '#!/usr/bin/env python3' 'import time' 'while time.process_time() < 0.2:' '    pass' \
  'print(3 if open("tambril.dat").readline().strip() == "5" else 1)' > limits/accepted/burns.py
chmod +x limits/accepted/burns.py
run 0 --suggest-limits --repeat 1 --time-factor 1 --time-round 0.001 --submissions limits
line "^time limit: $n s = $n s \(the slowest accepted run: accepted/burns\.py on set/[12]\.dat\) x 1 \(--time-factor\), rounded up to a multiple of 0\.001 s \(--time-round\)$"
line "^    accepted/burns\.py${s}sensitive to the time limit: $n s on set/[12]\.dat$"
line "^    accepted/right\.sh${s}under by the margin: at most $n s$"
line "^    time_limit_exceeded/spins\.sh${s}over by the margin: stopped at $n s on set/[12]\.dat$"
line "^sensitive to the time limit: accepted/burns\.py, $n s on set/[12]\.dat \(limit $n s, margins $n s and $n s\)$"
line "^limits: every candidate on its side of them, 1 sensitive one$"
rm limits/accepted/burns.py

# ---------------------------------------------------------------- refusals, before any run
refused() {  # refused REASON ARGUMENT...
  local reason=$1
  shift
  run 2 "$@"
  [ "$(cat err)" = "check-tests: $reason" ] || fail "check-tests $* said: $(cat err), not: $reason"
  [ ! -s out ] || fail "check-tests $* printed a report"
}
mkdir -p only_slow/time_limit_exceeded
cp limits/time_limit_exceeded/spins.sh only_slow/time_limit_exceeded/
needs="--suggest-limits needs an accepted candidate (a program in accepted/ of --submissions, or one whose @EXPECTED_RESULTS@ lists CORRECT alone): the limits are derived from its times"
refused "$needs" --suggest-limits --submissions only_slow
refused "$needs" --suggest-limits
refused "$needs" --suggest-limits --candidate limits/accepted/right.sh
refused "--time-factor needs --suggest-limits" --time-factor 3 --submissions limits
refused "--time-margin must be a number of at least 1, such as 1.5" --suggest-limits --time-margin 0.9 --submissions limits
refused "--memory-round must be a whole number of MiB, such as 1 or 16" --suggest-limits --memory-round 1.5 --submissions limits
# A statement of CORRECT alone makes a program outside accepted/ a lower bound.
program only_slow/time_limit_exceeded/stated.sh '# @EXPECTED_RESULTS@: CORRECT' "$right"
run 0 --suggest-limits --repeat 1 --submissions only_slow
line "^  time_limit_exceeded/stated\.sh${s}accepted${s}"
echo "check-tests limits test passed"
