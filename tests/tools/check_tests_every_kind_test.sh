#!/usr/bin/env bash
# A set made by make-set from one tambril-gen file of every kind that
# check-tests' coverage lists passes check-tests --require-all: no problem,
# no gap; the valid file on one line (reading_differs), from which tambril
# reads N alone, shows as a one-line reading in the text report, the JSON
# and the page. Then files on one line and near misses, each told apart by
# its content and the two runs: a one-line reading where tambril reads N
# alone and answers 0, DIFFER and a problem for every other disagreement,
# a tambril that answers wrongly on a one-line file included.
#   check_tests_every_kind_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
check="$source/tools/check-tests"
gen="$build/gen/tambril-gen"
work=$(mktemp -d "${TMPDIR:-/tmp}/check-tests-every-kind.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
report_schema() {  # report_schema REPORT...: each as tools/workbench/report/report.schema.json describes it
  python3 "$source/tests/tools/check_json_schema.py" "$@" || fail "$* not as the report schema describes"
}
export TMPDIR="$work"

# One test of each feature kind, with the kind's own defaults.
"$gen" --features | awk '{ print $1 "  " $1 }' > "$work/every.plan"
[ -s "$work/every.plan" ] || fail "tambril-gen --features lists no kind"
"$source/tools/make-set" --build "$build" "$work/every.plan" "$work/set" > "$work/out" 2>&1 ||
  fail "make-set: $(cat "$work/out")"
status=0
"$check" --build "$build" --require-all --json "$work/set.json" --html "$work/set.html" "$work/set" \
  > "$work/out" 2> "$work/err" || status=$?
[ $status -eq 0 ] || fail "check-tests --require-all on a file of every kind exited $status: $(cat "$work/out" "$work/err")"
tail -n 1 "$work/out" | grep -q ', 1 one-line reading, 0 differ -- all in order$' ||
  fail "summary: $(tail -n 1 "$work/out")"
grep -Eq "^$work/set/reading_differs\.in +[1-9][0-9]* +yes +0 +one-line reading " "$work/out" ||
  fail "no one-line reading row in: $(cat "$work/out")"
report_schema "$work/set.json"
python3 - "$work/set.json" "$work/every.plan" <<'EOF' || fail "the set of every kind"
import json, sys
document = json.load(open(sys.argv[1], encoding="utf-8"))
kinds = [line.split()[0] for line in open(sys.argv[2])]
features = {feature["id"]: feature for feature in document["coverage"]["features"]}
assert set(kinds) <= set(features), f"kinds that are no feature: {set(kinds) - set(features)}"
rows = {row["file"].rsplit("/", 1)[1][:-len(".in")]: row for row in document["inputs"]}
assert sorted(rows) == sorted(kinds), sorted(rows)
for kind, row in rows.items():
    assert kind in row["features"] and row["problem"] is False, (kind, row["agreement"], row["features"])
assert all(feature["required"] and feature["tests"] for feature in features.values()), document["coverage"]
assert document["coverage"]["gaps"] == [], document["coverage"]["gaps"]
one_line = rows["reading_differs"]
assert one_line["agreement"] == "one-line reading" and one_line["solution"]["answer"] > 0, one_line
assert one_line["tambril"]["answer"] == 0 and one_line["expected"]["status"] == "match", one_line
summary = document["summary"]
assert (summary["problems"], summary["differ"], summary["one_line_reading"]) == (0, 0, 1), summary
EOF
grep -q '<td>one-line reading</td>' "$work/set.html" || fail "the page has no one-line reading cell"
! grep -Eq 'class="(chart )?problem"|class="bad">DIFFER' "$work/set.html" || fail "the page shows a problem"

# Files on one line and near misses: file | bytes (printf) | agreement | problem.
# Path 1-2-3 marked at 1: solution answers 2, its initial count is 1.
cases=$work/cases
mkdir "$cases"
table='one-line|3 1 0 0 2 1 2 2 3\n|one-line reading|False
no-line-end|3 1 0 0 2 1 2 2 3|one-line reading|False
blank-lines-around|\r\n \t3 1 0 0 2 1 2 2 3\r\n\r\n  \n|one-line reading|False
cr-line-end|3 1 0 0 2 1 2 2 3\r|one-line reading|False
form-feeds|3\f1 0 0\v2\f1 2\f2 3\n|one-line reading|False
initial-count-only|3 0 0 1 1 1 2\n|one-line reading|False
unmarked|3 0 0 0 2 1 2 2 3\n|agree|False
canonical|3\n1 0 0\n2\n1 2\n2 3\n|agree|False
last-end-on-next-line|3 1 0 0 2 2 3 2\n1\n|DIFFER|True
last-end-after-cr|3 1 0 0 2 2 3 2\r1|DIFFER|True
edges-on-later-lines|3 1 0 0\n2\n1 2\n2 3\n|DIFFER|True
glued-first-number|3+1 0 0 2 1 2 2 3\n|DIFFER|True'
printf '%s\n' "$table" > "$work/cases.table"
while IFS='|' read -r name bytes _; do
  # The bytes are printf's format.
  # shellcheck disable=SC2059
  printf "$bytes" > "$cases/$name.dat"
done < "$work/cases.table"
for seed in 2 3 4; do "$gen" reading_differs "seed=$seed" > "$cases/reading_differs-$seed.dat"; done
"$gen" reading_differs n=2000 m=200000 seed=5 > "$cases/reading_differs-largest.dat"
status=0
"$check" --build "$build" --json "$work/cases.json" --html "$work/cases.html" "$cases" > "$work/out" 2> "$work/err" ||
  status=$?
[ $status -eq 1 ] || fail "the near misses exited $status: $(cat "$work/out" "$work/err")"
tail -n 1 "$work/out" | grep -q '; tambril 2 agree, 0 known difference, 10 one-line reading, 4 differ -- 4 inputs with problems$' ||
  fail "summary: $(tail -n 1 "$work/out")"
report_schema "$work/cases.json"
python3 - "$work/cases.json" "$cases" "$work/cases.table" <<'EOF' || fail "the near misses"
import json, sys
document = json.load(open(sys.argv[1], encoding="utf-8"))
rows = {row["file"][len(sys.argv[2]) + 1:-len(".dat")]: row for row in document["inputs"]}
wanted = {name: (agreement, problem == "True") for name, _, agreement, problem in
          (line.rstrip("\n").split("|") for line in open(sys.argv[3]))}
wanted.update({name: ("one-line reading", False) for name in rows if name.startswith("reading_differs-")})
got = {name: (row["agreement"], row["problem"]) for name, row in rows.items()}
assert got == wanted, {name: (got.get(name), wanted.get(name)) for name in set(got) | set(wanted)
                       if got.get(name) != wanted.get(name)}
for name, row in rows.items():
    assert row["solution"]["verdict"] == "answer", (name, row["solution"])
    if row["agreement"] == "one-line reading":
        assert row["tambril"]["answer"] == 0 < row["solution"]["answer"], (name, row)
        assert "reading_differs" in row["features"], (name, row["features"])
assert all(rows[name]["tambril"]["answer"] == 0 for name in ("last-end-on-next-line", "last-end-after-cr")), rows
assert rows["glued-first-number"]["tambril"]["error"] == 106, rows["glued-first-number"]
EOF
[ "$(grep -o '<td class="bad">DIFFER</td>' "$work/cases.html" | wc -l)" -eq 4 ] &&
  [ "$(grep -o '<td>one-line reading</td>' "$work/cases.html" | wc -l)" -eq 10 ] ||
  fail "the page's agreement cells: $(grep -o '<td[^>]*>\(DIFFER\|one-line reading\)</td>' "$work/cases.html")"

# A tambril that reads a one-line file wrongly, answering 1 where the real
# one answers 0, differs: a one-line reading is tambril's answer of 0 alone.
fake=$work/fake
mkdir -p "$fake/solution" "$fake/tambril" "$fake/explain"
ln -s "$build/solution/solution" "$fake/solution/solution"
ln -s "$build/explain/tambril-explain" "$fake/explain/tambril-explain"
printf '#!/bin/sh\nprintf 1 > TAMBRIL.SOL\n' > "$fake/tambril/tambril"
chmod +x "$fake/tambril/tambril"
status=0
"$check" --build "$fake" "$cases/one-line.dat" > "$work/out" 2> "$work/err" || status=$?
[ $status -eq 1 ] || fail "a tambril answering 1 on a one-line file: status $status: $(cat "$work/out" "$work/err")"
grep -Eq "^$cases/one-line\.dat +2 +- +1 +DIFFER " "$work/out" || fail "a tambril answering 1: $(cat "$work/out")"
echo "check-tests every-kind and one-line reading checks passed"
