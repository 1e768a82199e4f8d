#!/usr/bin/env bash
# Checks what tools/check-tests says a test set covers: the features of
# small crafted inputs (each made to reach one path), the coverage lines and
# gaps, the coverage in the JSON document, --require-all's exit status, the
# step at which each answer is first reached and the set's latest, a made
# set with its invalid/ folder, an explainer that disagrees with the
# solvers, and the refusal of a bad --html path before any solver runs.
#   check_tests_coverage_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
check="$source/tools/check-tests"
work=$(mktemp -d "${TMPDIR:-/tmp}/check-tests-coverage.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
report_schema() {  # report_schema REPORT...: each as tools/workbench/report/report.schema.json describes it
  python3 "$source/tests/tools/check_json_schema.py" "$@" || fail "$* not as the report schema describes"
}
export TMPDIR="$work"
s='  +'

# Valid inputs that between them have every feature a set of valid inputs can have.
valid=$work/valid
mkdir "$valid"
printf '1\n1\n0\n' > "$valid/01-one.dat"                                # a marked vertex alone
printf '2\n0 0\n1\n1 2\n' > "$valid/02-dark.dat"                        # no marks
printf '6\n1 0 0 0 0 0\n5\n1 2\n2 3\n3 4\n4 5\n5 6\n' > "$valid/03-path.dat"  # spreads past step 3
printf '4\n1 0 0 0\n3\n1 2\n1 3\n1 4\n' > "$valid/04-star.dat"          # the centre marked: odd steps win
printf '2\n1 1\n1\n1 2\n' > "$valid/05-pair.dat"                        # both sides marked
printf '4\n1 0 0 0\n2\n1 2\n3 4\n' > "$valid/06-two.dat"                # two components, one dark
printf '3\n1 0 0\n3\n1 2\n2 3\n3 1\n' > "$valid/07-triangle.dat"        # an odd cycle
# N = 2000, M = 200000: the first 200000 pairs in order, vertex 1 marked.
python3 -c '
import itertools
pairs = itertools.islice(itertools.combinations(range(1, 2001), 2), 200000)
print(2000); print(" ".join(["1"] + ["0"] * 1999)); print(200000)
print("\n".join(f"{x} {y}" for x, y in pairs))' > "$valid/08-largest.dat"
# A path of 1001 vertices from the mark into a triangle: every vertex is
# first marked after step 2 * 1003 - 4 = 2002.
python3 -c '
print(1003); print(" ".join(["1"] + ["0"] * 1002)); print(1003)
print("\n".join(f"{v} {v + 1}" for v in range(1, 1001))); print("1001 1002\n1002 1003\n1003 1001")' > "$valid/09-late.dat"

# Invalid inputs: one for each rule of solution, and tambril's errors.
invalid=$work/invalid
mkdir "$invalid"
printf '0\n' > "$invalid/60.dat"
printf '3\n1 0\n' > "$invalid/62.dat"
printf '2\n2 0\n1\n1 2\n' > "$invalid/63.dat"                           # tambril counts the 2
printf '1\n0\n-1\n' > "$invalid/66.dat"
printf '2\n1 0\n2\n1 2\n' > "$invalid/70.dat"                           # tambril: 201 while loading
printf '2\n1 0\n1\n0 1\n' > "$invalid/71.dat"
printf '2\n1 0\n1\n1 3\n' > "$invalid/72.dat"
printf '2\n1 0\n1\n2 2\n' > "$invalid/73.dat"
printf '3\n1 0 0\n2\n1 2\n2 1\n' > "$invalid/74.dat"
printf '2\n1 0\n1\n1 2\n5\n' > "$invalid/88.dat"
printf '2\n1 x\n0\n' > "$invalid/malformed.dat"                         # tambril: 106
{ echo 258; for _ in $(seq 258); do printf '255 '; done; printf '\n0\n'; } > "$invalid/sum.dat"  # 201 in SUM

run() {  # run EXPECTED_STATUS ARGS...: check-tests into $work/out and $work/err
  local expected=$1 status=0
  shift
  "$check" --build "$build" "$@" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" -eq "$expected" ] || fail "'$*' exited $status, not $expected: $(cat "$work/out" "$work/err")"
}
line() {  # line PATTERN: the report has a line that matches it
  grep -Eq -- "$1" "$work/out" || fail "no line matching '$1' in:
$(cat "$work/out")"
}

# Every valid feature is covered: --require-all passes, the gaps left are
# the invalid inputs' ones.
run 0 --require-all --json "$work/valid.json" "$valid"
features=(
  "01-one.dat|n_min m_min marks_all isolated isolated_marked initial_wins known_difference period_1 loop_1"
  "02-dark.dat|marks_none connected unmarked_component initial_wins period_1 loop_1"
  "03-path.dat|connected one_side even_wins period_2 tambril_wraps"
  "04-star.dat|connected one_side odd_wins period_2 loop_5"
  "05-pair.dat|marks_all connected both_sides initial_wins period_1 loop_4"
  "06-two.dat|components_many one_side unmarked_component initial_wins period_2 loop_5"
  "07-triangle.dat|connected odd_cycle even_wins period_1 loop_4"
  "08-largest.dat|n_max m_max .*"
  "09-late.dat|connected odd_cycle even_wins period_1 late_answer tambril_wraps"
)
for entry in "${features[@]}"; do
  line "^$valid/${entry%%|*} .*[0-9.]+M${s}${entry#*|}$"
done
line "^coverage of 40 features by 9 inputs \(names in $valid/\):$"
line "^    m_max +M = 200000 +1  08-largest\.dat$"
line "^    connected +one component holds every vertex \(N >= 2\) +7  02-dark\.dat, 03-path\.dat, 04-star\.dat, 05-pair\.dat and 3 more$"
line "^    rule_72 +line 72: \(y>=1\)&&\(y<=n\) +-  gap$"
line "^gaps: 15 of 40 features no input has$"
line "^    no invalid test breaks line 72$"
line "^    no test where tambril's total passes 65535$"
! grep -q "for valid inputs" "$work/out" || fail "valid gaps listed for a set that has every valid feature"
# The step at which each answer is first reached, and the latest of them.
line "^$valid/03-path\.dat${s}3${s}-${s}3${s}agree${s}4${s}"
line "^$valid/04-star\.dat${s}3${s}-${s}3${s}agree${s}1${s}"
line "^$valid/09-late\.dat${s}1003${s}-${s}1003${s}agree${s}2002${s}"
line "^latest answer: first reached at step 2002, in 09-late\.dat; a solution that stops after a fixed number of steps below 2002 is caught$"

# Without the inputs that wrap: a gap, which --require-all makes a failure.
mv "$valid/03-path.dat" "$valid/09-late.dat" "$work/"
run 0 "$valid"
line "^  for valid inputs, what --require-all asks for:$"
line "^    no valid test where tambril's loop runs on until W wraps$"
run 1 --require-all "$valid"
line "^  for valid inputs, a failure under --require-all:$"
tail -n 1 "$work/out" | grep -q -- '-- all in order$' || fail "summary: $(tail -n 1 "$work/out")"

# The invalid inputs: each rule broken once, tambril's errors told apart.
run 1 --json "$work/invalid.json" "$invalid"
while IFS='|' read -r name found; do
  line "^$invalid/$name .*[0-9.]+M${s}$found$"
done <<'EOF'
60.dat|rule_60
62.dat|rule_62
63.dat|marks_above_1 rule_63
70.dat|rule_70 error_201_load
72.dat|rule_72
88.dat|rule_88
malformed.dat|rule_62 error_106
sum.dat|rule_63 error_201_sum
EOF

report_schema "$work/valid.json" "$work/invalid.json"
python3 - "$work/valid.json" "$work/invalid.json" "$valid" "$invalid" <<'EOF' || fail "coverage JSON"
import json, sys
valid, invalid = (json.load(open(path, encoding="utf-8")) for path in sys.argv[1:3])
valid_folder, invalid_folder = sys.argv[3:5]
groups = ["limits", "structure", "answer", "tambril loop", "invalid: solution", "tambril errors"]
for document in (valid, invalid):
    coverage = document["coverage"]
    ids = [feature["id"] for feature in coverage["features"]]
    assert len(ids) == 40 == len(set(ids)), ids
    seen = [feature["group"] for feature in coverage["features"]]
    assert sorted(set(seen), key=seen.index) == groups, seen
    for feature in coverage["features"]:
        assert set(feature) == {"id", "group", "label", "gap", "required", "tests"}, feature
        assert feature["tests"] == [row["file"] for row in document["inputs"] if feature["id"] in row["features"]]
    assert coverage["gaps"] == [f["gap"] for f in coverage["features"] if not f["tests"]], coverage["gaps"]
    for row in document["inputs"]:
        assert row["features"] == [i for i in ids if i in row["features"]], row["features"]
        assert isinstance(row["explain"], dict) and row["explain"]["solution"]["verdict"] in ("answer", "rejected"), row
        assert set(row) == {"file", "solution", "tambril", "expected", "agreement", "problem", "features",
                            "answer_first_at", "explain"}, sorted(row)
tests = {f["id"]: f["tests"] for f in invalid["coverage"]["features"]}
assert tests["m_max"] == [] and "no valid test reaches M = 200000" in invalid["coverage"]["gaps"]
assert tests["rule_72"] == [invalid_folder + "/72.dat"], tests["rule_72"]
assert tests["error_201_sum"] == [invalid_folder + "/sum.dat"], tests["error_201_sum"]
assert tests["error_201_load"] == [invalid_folder + "/70.dat", invalid_folder + "/71.dat"], tests["error_201_load"]
tests = {f["id"]: f["tests"] for f in valid["coverage"]["features"]}
assert tests["m_max"] == [valid_folder + "/08-largest.dat"], tests["m_max"]
assert tests["tambril_wraps"] == [valid_folder + "/03-path.dat", valid_folder + "/09-late.dat"], tests["tambril_wraps"]
path = [row for row in valid["inputs"] if row["file"].endswith("03-path.dat")][0]["explain"]
assert path["tambril"]["loop"]["wraps"] is True and path["steps"]["winner"] == "even", path
# Without a made set's invalid inputs --require-all asks for the valid inputs' features alone.
required = {f["id"] for f in valid["coverage"]["features"] if f["required"]}
assert "late_answer" in required and "rule_72" not in required and "reading_differs" not in required, required
first = {row["file"][len(valid_folder) + 1:]: row["answer_first_at"] for row in valid["inputs"]}
assert first == {"01-one.dat": 0, "02-dark.dat": 0, "03-path.dat": 4, "04-star.dat": 1, "05-pair.dat": 0,
                 "06-two.dat": 0, "07-triangle.dat": 2, "08-largest.dat": 2, "09-late.dat": 2002}, first
assert (valid["summary"]["latest_answer_at"], valid["summary"]["latest_answer_files"]) == \
    (2002, [valid_folder + "/09-late.dat"]), valid["summary"]
assert all(row["answer_first_at"] is None for row in invalid["inputs"]), invalid["inputs"]
assert invalid["summary"]["latest_answer_at"] is None and invalid["summary"]["latest_answer_files"] == []
EOF

# A set as make-set makes it: NAME.in with NAME.ans, the invalid inputs in
# invalid/, the mark file. Its invalid inputs are checked with it, and that
# solution refuses them is in order; --require-all then asks for every feature.
made=$work/made
mkdir -p "$made/invalid" "$work/answer"
mv "$work/03-path.dat" "$work/09-late.dat" "$valid/"
printf '3 0 0 0 1 1 2\n' > "$work/10-one-line.dat"   # tambril reads N alone; both answer 0
for input in "$valid"/*.dat "$work/10-one-line.dat"; do
  name=$(basename "$input" .dat)
  cp "$input" "$made/$name.in"
  cp "$input" "$work/answer/tambril.dat"
  (cd "$work/answer" && "$build/solution/solution") || fail "solution on $name"
  mv "$work/answer/tambril.sol" "$made/$name.ans"
done
for input in "$invalid"/*.dat; do cp "$input" "$made/invalid/$(basename "$input" .dat).in"; done
echo "A test set made by make-set from a plan; making it again replaces this folder whole." > "$made/.made-by-make-set"
run 0 --require-all --json "$work/made.json" "$made"
line "^$made/09-late\.in${s}1003${s}yes${s}1003${s}agree${s}2002${s}"
line "^$made/invalid/72\.in${s}line 72: \(y>=1\)&&\(y<=n\)${s}yes, invalid${s}0${s}n/a${s}-${s}"
line "^coverage of 40 features by 22 inputs \(names in $made/\):$"
line "^    rule_72 +line 72: \(y>=1\)&&\(y<=n\) +1  invalid/72\.in$"
line "^gaps: none, every one of the 40 features is covered$"
tail -n 1 "$work/out" | grep -qx '22 inputs: 10 valid, 12 invalid; expected answers 10 match, 0 wrong, 0 absent; meant invalid 12 refused, 0 not; tambril 9 agree, 1 known difference, 0 differ -- all in order' ||
  fail "summary: $(tail -n 1 "$work/out")"
report_schema "$work/made.json"
python3 - "$work/made.json" <<'EOF' || fail "made set JSON"
import json, sys
document = json.load(open(sys.argv[1], encoding="utf-8"))
rows = {row["file"].rsplit("/made/", 1)[1]: row for row in document["inputs"]}
assert list(rows)[8:11] == ["09-late.in", "10-one-line.in", "invalid/60.in"], list(rows)
assert rows["invalid/72.in"]["expected"] == {"file": None, "status": "refused", "value": None,
                                             "text": "yes, invalid"}, rows["invalid/72.in"]
assert rows["invalid/72.in"]["problem"] is False and rows["09-late.in"]["expected"]["status"] == "match"
assert all(feature["required"] for feature in document["coverage"]["features"]), document["coverage"]
summary = document["summary"]
assert (summary["expected_invalid"], summary["invalid_refused"], summary["problems"]) == (12, 12, 0), summary
EOF

# The invalid folder alone is in order too, but lacks every valid feature.
run 0 "$made/invalid"
line "^coverage of 40 features by 12 inputs \(names in $made/\):$"
run 1 --require-all "$made/invalid"
line "^  for valid inputs, a failure under --require-all:$"
# Without one rule's input the gap fails --require-all; an input that
# solution answers is no invalid input.
mv "$made/invalid/72.in" "$made/invalid/73.in" "$work/"
cp "$valid/07-triangle.dat" "$made/invalid/7.in"
run 1 --require-all "$made"
line "^$made/invalid/7\.in${s}3${s}NO, expects invalid${s}3${s}agree${s}2${s}"
line "^  for invalid inputs and differences, a failure under --require-all:$"
line "^    no invalid test breaks line 72$"
tail -n 1 "$work/out" | grep -q '; meant invalid 10 refused, 1 not; .* -- 1 input with problems$' ||
  fail "summary: $(tail -n 1 "$work/out")"
# Without make-set's mark it is a folder like any other: invalid/ is not
# entered, and an invalid input is a problem.
rm "$made/.made-by-make-set"
run 0 --require-all "$made"
line "^coverage of 40 features by 10 inputs \(names in $made/\):$"
run 1 "$made/invalid/60.in"
line "^$made/invalid/60\.in${s}line 60: \(n>=1\)&&\(n<=2000\)${s}-${s}"

# An explainer that tells another story than the solvers, or writes a
# document of another shape: its document and the features it alone gives
# are left out, and the report says why.
fake=$work/fake
mkdir -p "$fake/solution" "$fake/tambril" "$fake/explain"
ln -s "$build/solution/solution" "$fake/solution/solution"
ln -s "$build/tambril/tambril" "$fake/tambril/tambril"
python3 - "$work/valid.json" "$work/other-answer.json" "$work/other-shape.json" <<'EOF'
import json, sys
document = [row for row in json.load(open(sys.argv[1]))["inputs"] if row["file"].endswith("07-triangle.dat")][0]["explain"]
document["tambril"]["answer"] = 2
json.dump(document, open(sys.argv[2], "w"))
document["tambril"]["answer"], document["graph"]["components"] = 3, [1, 2]
json.dump(document, open(sys.argv[3], "w"))
EOF
for case in "other-answer|disagrees with the runs \(tambril answers 3\)" "other-shape|wrote a document of another shape"; do
  printf '#!/bin/sh\ncat "%s"\n' "$work/${case%%|*}.json" > "$fake/explain/tambril-explain"
  chmod +x "$fake/explain/tambril-explain"
  "$check" --build "$fake" --json "$work/fake.json" "$valid/07-triangle.dat" > "$work/out" 2> "$work/err" ||
    fail "explainer ${case%%|*}: $(cat "$work/out" "$work/err")"
  line "^$valid/07-triangle\.dat${s}3${s}-${s}3${s}agree${s}.*[0-9.]+M${s}-$"
  line "^tambril-explain told nothing usable on 1 input, whose structure, steps and loop are not known:$"
  line "^  07-triangle\.dat: ${case#*|}$"
  python3 -c "import json, sys; row = json.load(open(sys.argv[1]))['inputs'][0]; assert row['explain'] is None and row['features'] == [], row" \
    "$work/fake.json" || fail "explainer ${case%%|*}: its document was kept"
  report_schema "$work/fake.json"
done

# A bad --html or --json path is refused before any solver runs.
printf '#!/bin/sh\ntouch "%s"\n' "$work/ran" > "$fake/solution/solution.marker"
rm "$fake/solution/solution" && mv "$fake/solution/solution.marker" "$fake/solution/solution"
chmod +x "$fake/solution/solution"
mkdir "$work/folder"
while IFS='|' read -r reason args; do
  status=0
  # shellcheck disable=SC2086
  "$check" --build "$fake" $args "$valid" > "$work/out" 2> "$work/err" || status=$?
  [ $status -eq 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l < "$work/err")" -eq 1 ] ||
    fail "'$args' exited $status: $(cat "$work/out" "$work/err")"
  grep -q "^check-tests: .*$reason" "$work/err" || fail "'$args' said: $(cat "$work/err")"
  [ ! -e "$work/ran" ] || fail "'$args' ran a solver before refusing"
done <<EOF
no such folder $work/missing|--html $work/missing/page.html
is a folder|--html $work/folder
needs a file name|--html=
name the same file|--json $work/page --html $work/folder/../page
EOF

# A good one gets the page; nothing else is left beside it.
run 1 --html "$work/folder/page.html" --json "$work/folder/rows.json" "$invalid"
grep -q '<html' "$work/folder/page.html" && grep -q '72\.dat' "$work/folder/page.html" || fail "no page written"
[ "$(ls -A "$work/folder")" = "$(printf 'page.html\nrows.json')" ] || fail "the folder holds: $(ls -A "$work/folder")"
report_schema "$work/folder/rows.json"
echo "check-tests coverage checks passed"
