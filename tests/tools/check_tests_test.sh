#!/usr/bin/env bash
# Checks tools/check-tests end to end on a small test set made here: one row
# per input with the right verdicts, the user's folder left as it was, JSON
# rows equal with --jobs 2, a hanging or crashing solver shown as such, the
# exit statuses, and clear refusals of bad usage.
#   check_tests_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
check="$source/tools/check-tests"
work=$(mktemp -d "${TMPDIR:-/tmp}/check-tests-test.XXXXXX")
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
report_schema() {  # report_schema REPORT...: each as tools/workbench/report/report.schema.json describes it
  python3 "$source/tests/tools/check_json_schema.py" "$@" || fail "$* not as the report schema describes"
}
[ -x /usr/bin/time ] || fail "GNU time is missing, which measures the peak memory (bash scripts/install-deps.sh)"
mkdir "$work/tmp" "$work/cwd"
export TMPDIR="$work/tmp"
cd "$work/cwd"

# The test set: name order counts numbers by value, so 10 comes after 6.
set=$work/set
mkdir "$set" "$set/sub.dat"
printf '5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n' > "$set/1 valid.dat"
printf '3\r\n' > "$set/1 valid.sol"
printf '3\n1 0 0\n2\n1 2\n2 1\n' > "$set/2-repeated.dat"           # a pair given twice
printf '3\n1 0 0\n3\n1 2\n2 3\n3 1\n' > "$set/3-wrong.in"            # a triangle: 3
printf '4\n' > "$set/3-wrong.ans"
printf '3\n1 0 0\n1\n2 3\n' > "$set/4-known.IN"                      # only the initial count: 1
printf '1' > "$set/4-KNOWN.OUT"
printf '2\n1 0\n1 1 2\n' > "$set/5-refused.dat"                      # valid; tambril skips the edge
printf '2\n1 0\n1\n1 2\n' > "$set/6-nonumber.dat"
printf 'one\n' > "$set/6-nonumber.sol"
printf '2\n1 1\n1\n1 2\n' > "$set/10-odd name; é \$x.dat"
printf '0\n' > "$set/bad"$'\xff'".dat"                              # not UTF-8, and invalid
printf 'notes\n' > "$set/notes.txt"
snapshot() {  # names, sizes, times, modes and contents of the set
  (cd "$set" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 cat | cksum)
}
before=$(snapshot)

set +e
"$check" --build "$build" --json "$work/one.json" "$set" > "$work/table" 2> "$work/err"
status=$?
set -e
[ $status -eq 1 ] || fail "the set with problems exited $status: $(cat "$work/err")"
[ "$(snapshot)" = "$before" ] || fail "the user's folder changed"
grep -q '^check-tests: 8/8 checked$' "$work/err" || fail "no progress count: $(cat "$work/err")"
rows_of() { sed '/^coverage of /,$d' "$1" | wc -l; }   # the header and the rows, before the coverage
[ "$(rows_of "$work/table")" -eq 9 ] || fail "not a header and 8 rows: $(cat "$work/table")"

# Each row, as the table shows it (cells are separated by two or more spaces).
row() {  # row PATTERN: the table has a line that matches it
  grep -Eq -- "$1" "$work/table" || fail "no row matching '$1' in:
$(cat "$work/table")"
}
s='  +'
row "^$set/1 valid\.dat${s}3${s}yes${s}3${s}agree${s}4${s}[0-9.]+/[0-9.]+s${s}[0-9.]+M${s}[0-9.]+/[0-9.]+s${s}[0-9.]+M${s}connected one_side even_wins period_2 loop_5$"
row "^$set/2-repeated\.dat${s}line 74: \(!used\[x\]\[y\]\) && \(!used\[y\]\[x\]\)${s}-${s}1${s}n/a "
row "^$set/3-wrong\.in${s}3${s}NO, expects 4${s}3${s}agree "
row "^$set/4-known\.IN${s}1${s}yes${s}0${s}known difference "
row "^$set/5-refused\.dat${s}1${s}-${s}error 201 \(out of range\)${s}DIFFER "
row "^$set/6-nonumber\.dat${s}1${s}no number in 6-nonumber\.sol${s}1${s}agree "
row "^$set/10-odd name; é \\\$x\.dat${s}2${s}-${s}2${s}agree "
row "^$set/bad\\\\xff\.dat${s}line 60: \(n>=1\)&&\(n<=2000\)${s}-${s}0${s}n/a "
tail -n 1 "$work/table" | grep -qx '8 inputs: 6 valid, 2 invalid; expected answers 2 match, 2 wrong, 4 absent; tambril 4 agree, 1 known difference, 1 differ -- 5 inputs with problems' ||
  fail "summary: $(tail -n 1 "$work/table")"

# The same rows as JSON, in the same order with two inputs at a time.
"$check" --build "$build" --jobs 2 --json "$work/two.json" "$set" > /dev/null 2>&1 && fail "--jobs 2 passed"
report_schema "$work/one.json" "$work/two.json"
python3 - "$work/one.json" "$work/two.json" "$set" <<'EOF' || fail "JSON rows"
import json, sys
one, two = (json.load(open(path, encoding="utf-8")) for path in sys.argv[1:3])
folder = sys.argv[3]
def without_figures(document):
    for row in document["inputs"]:
        for program in ("solution", "tambril"):
            assert isinstance(row[program]["seconds"], float), row
            assert isinstance(row[program]["cpu_seconds"], float), row
            assert 0 <= row[program]["cpu_seconds"] <= row[program]["seconds"] * 2 + 0.05, row
            assert isinstance(row[program]["max_rss_kib"], int) and row[program]["max_rss_kib"] > 0, row
            del row[program]["seconds"], row[program]["cpu_seconds"], row[program]["max_rss_kib"]
    return document
assert without_figures(one) == without_figures(two), "--jobs 2 changed the rows"
rows = {row["file"][len(folder) + 1:]: row for row in one["inputs"]}
assert list(rows) == ["1 valid.dat", "2-repeated.dat", "3-wrong.in", "4-known.IN", "5-refused.dat",
                      "6-nonumber.dat", "10-odd name; é $x.dat", "bad\\xff.dat"], list(rows)
known = rows["4-known.IN"]
assert known["solution"]["verdict"] == "answer" and known["solution"]["answer"] == 1, known
assert known["tambril"]["answer"] == 0 and known["agreement"] == "known difference", known
assert known["expected"] == {"file": folder + "/4-KNOWN.OUT", "value": 1, "status": "match", "text": "yes"}, known
assert known["problem"] is False, known
repeated = rows["2-repeated.dat"]["solution"]
assert (repeated["verdict"], repeated["line"], repeated["expression"]) == \
    ("rejected", 74, "(!used[x][y]) && (!used[y][x])"), repeated
refused = rows["5-refused.dat"]
assert (refused["tambril"]["verdict"], refused["tambril"]["error"], refused["tambril"]["cause"]) == \
    ("error", 201, "out of range"), refused
assert refused["agreement"] == "DIFFER" and refused["problem"] is True, refused
assert rows["3-wrong.in"]["expected"]["status"] == "mismatch", rows["3-wrong.in"]
assert rows["6-nonumber.dat"]["expected"]["status"] == "no number", rows["6-nonumber.dat"]
assert one["summary"]["problems"] == 5 and one["summary"]["inputs"] == 8, one["summary"]
EOF

# A set in order passes, as a folder and as single files.
clean=$work/clean
mkdir "$clean"
cp "$set/1 valid.dat" "$set/1 valid.sol" "$set/4-known.IN" "$set/4-KNOWN.OUT" "$clean/"
"$check" --build "$build" "$clean" > "$work/table" 2> "$work/err" || fail "a set in order: $(cat "$work/table" "$work/err")"
tail -n 1 "$work/table" | grep -q -- '-- all in order$' || fail "summary: $(tail -n 1 "$work/table")"
"$check" --build="$build" --timeout=5 -- "$clean/4-known.IN" > "$work/table" 2> "$work/err" ||
  fail "one file: $(cat "$work/table" "$work/err")"
[ "$(rows_of "$work/table")" -eq 2 ] && tail -n 1 "$work/table" | grep -q '^1 input: 1 valid' ||
  fail "one file gave: $(cat "$work/table")"

# A solver that hangs is stopped, with everything it started; one that
# crashes is named so. Neither stops the other rows.
mkdir -p "$work/fake/solution" "$work/fake/tambril" "$work/fake/explain"
printf '#!/bin/sh\nkill -SEGV $$\n' > "$work/fake/solution/solution"
printf '#!/bin/sh\nsleep 300 &\necho $! >> "$FAKE_PIDS"\nwait\necho finished >> "$FAKE_PIDS.finished"\n' \
  > "$work/fake/tambril/tambril"
printf '#!/bin/sh\nexit 2\n' > "$work/fake/explain/tambril-explain"
chmod +x "$work/fake/solution/solution" "$work/fake/tambril/tambril" "$work/fake/explain/tambril-explain"
set +e
FAKE_PIDS=$work/pids "$check" --build "$work/fake" --timeout 1 --jobs 2 "$clean" > "$work/table" 2> "$work/err"
status=$?
set -e
[ $status -eq 1 ] || fail "hanging and crashing solvers exited $status: $(cat "$work/table" "$work/err")"
[ "$(grep -Ec "crashed \(SIGSEGV\)${s}NO, expects [0-9]${s}timed out \(stopped after 1 s\)${s}n/a" "$work/table")" -eq 2 ] ||
  fail "hang and crash rows: $(cat "$work/table")"
[ "$(wc -l < "$work/pids")" -eq 2 ] || fail "the hanging solver did not start twice"
running() {  # running PID: the process exists and is not a zombie (killed, not yet reaped)
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}
gone() {  # gone PID: the process ends; a killed one does at once, the 30 s only keep a failure from hanging
  local _
  for _ in $(seq 300); do running "$1" || return 0; sleep 0.1; done
  return 1
}
while read -r pid; do
  gone "$pid" || fail "a process of the stopped solver is still running"
done < "$work/pids"

# SIGTERM while a solver runs: it is stopped, the scratch directory goes, status 128 + 15.
: > "$work/pids"
FAKE_PIDS=$work/pids "$check" --build "$work/fake" "$clean" > "$work/table" 2> "$work/err" &
checker=$!
for _ in $(seq 300); do [ -s "$work/pids" ] && break; sleep 0.1; done
[ -s "$work/pids" ] || fail "the hanging solver never started"
kill -TERM $checker
set +e
wait $checker
status=$?
set -e
[ $status -eq 143 ] || fail "SIGTERM: status $status: $(cat "$work/err")"
grep -q '^check-tests: interrupted by SIGTERM after 0 of 2 inputs$' "$work/err" || fail "SIGTERM said: $(cat "$work/err")"
gone "$(cat "$work/pids")" || fail "SIGTERM left the solver running"
[ ! -e "$work/pids.finished" ] || fail "a hanging solver was waited for, not stopped"
[ -z "$(ls -A "$work/tmp")" ] || fail "SIGTERM left scratch files: $(ls -A "$work/tmp")"

# An input or answer file that cannot be read is a row, not a stop. Root reads
# everything, so root runs this part as nobody, when nobody can reach the build
# and the files (a TMPDIR inside a private folder hides them).
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
locked=$work/locked
mkdir "$locked"
cp "$set/1 valid.dat" "$locked/1.dat" && cp "$set/1 valid.dat" "$locked/2.dat"
printf '3\n' > "$locked/2.sol"
chmod 000 "$locked/1.dat" "$locked/2.sol"
chmod a+x "$work" && chmod a+rwx "$work/tmp" "$work/cwd"
if "${as_user[@]}" test -x "$build/solution/solution" -a -r "$check" -a -x /usr/bin/python3 -a -r "$locked/2.dat" 2>/dev/null; then
  set +e
  "${as_user[@]}" /usr/bin/python3 "$check" --build "$build" "$locked" > "$work/table" 2> "$work/err"
  status=$?
  set -e
  [ $status -eq 1 ] || fail "unreadable files exited $status: $(cat "$work/err")"
  row "^$locked/1\.dat${s}input unreadable: Permission denied${s}-${s}not run${s}n/a "
  row "^$locked/2\.dat${s}3${s}unreadable 2\.sol: Permission denied${s}3${s}agree "
else
  echo "note: unreadable files not checked (nobody cannot run $build/solution/solution or read $locked)"
fi

"$check" --help > "$work/out" && grep -q '^usage: tools/check-tests ' "$work/out" || fail "--help"

# Bad usage: status 2, one line that says why, nothing on standard output.
mkdir "$work/empty" "$work/nobuild"
touch "$work/empty/readme.txt"
while IFS='|' read -r reason args; do
  set +e
  # shellcheck disable=SC2086
  "$check" $args > "$work/out" 2> "$work/err"
  status=$?
  set -e
  [ $status -eq 2 ] || fail "'$args' exited $status"
  [ ! -s "$work/out" ] || fail "'$args' wrote on standard output"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "'$args' said: $(cat "$work/err")"
  grep -q "^check-tests: .*$reason" "$work/err" || fail "'$args' said: $(cat "$work/err")"
done <<EOF
name at least one folder|--build $build
no such folder or file|--build $build $work/missing
no inputs found|--build $build $work/empty
unknown option --bogus|--build $build --bogus $clean
is not built|--build $work/nobuild $clean
is not built|$clean
--jobs must be a whole number|--build $build --jobs 0 $clean
--jobs must be a whole number|--build $build --jobs x $clean
--timeout must be a number|--build $build --timeout 0 $clean
needs a value|--build $build $clean --json
no such folder|--build $build --json $work/missing/rows.json $clean
EOF

[ -z "$(ls -A "$work/tmp")" ] || fail "scratch files left: $(ls -A "$work/tmp")"
[ -z "$(ls -A "$work/cwd")" ] || fail "files left in the current directory: $(ls -A "$work/cwd")"
echo "check-tests tool checks passed"
