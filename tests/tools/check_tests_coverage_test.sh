#!/usr/bin/env bash
# Checks what tools/check-tests says a test set covers: the features of
# small crafted inputs (each made to reach one path), the coverage lines and
# gaps, the coverage in the JSON document, --require-all's exit status, an
# explainer that disagrees with the solvers, and the refusal of a bad --html
# path before any solver runs.
#   check_tests_coverage_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
check="$source/tools/check-tests"
work=$(mktemp -d "${TMPDIR:-/tmp}/check-tests-coverage.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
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
)
for entry in "${features[@]}"; do
  line "^$valid/${entry%%|*} .*[0-9.]+M${s}${entry#*|}$"
done
line "^coverage of 39 features by 8 inputs \(names in $valid/\):$"
line "^    m_max +M = 200000 +1  08-largest\.dat$"
line "^    connected +one component holds every vertex \(N >= 2\) +6  02-dark\.dat, 03-path\.dat, 04-star\.dat, 05-pair\.dat and 2 more$"
line "^    rule_72 +line 72: \(y>=1\)&&\(y<=n\) +-  gap$"
line "^gaps: 15 of 39 features no input has$"
line "^    no invalid test breaks line 72$"
line "^    no test where tambril's total passes 65535$"
! grep -q "for valid inputs" "$work/out" || fail "valid gaps listed for a set that has every valid feature"

# Without the input that wraps: a gap, which --require-all makes a failure.
rm "$valid/03-path.dat"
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

python3 - "$work/valid.json" "$work/invalid.json" "$valid" "$invalid" <<'EOF' || fail "coverage JSON"
import json, sys
valid, invalid = (json.load(open(path, encoding="utf-8")) for path in sys.argv[1:3])
valid_folder, invalid_folder = sys.argv[3:5]
groups = ["limits", "structure", "answer", "tambril loop", "invalid: solution", "tambril errors"]
for document in (valid, invalid):
    coverage = document["coverage"]
    ids = [feature["id"] for feature in coverage["features"]]
    assert len(ids) == 39 == len(set(ids)), ids
    seen = [feature["group"] for feature in coverage["features"]]
    assert sorted(set(seen), key=seen.index) == groups, seen
    for feature in coverage["features"]:
        assert set(feature) == {"id", "group", "label", "gap", "tests"}, feature
        assert feature["tests"] == [row["file"] for row in document["inputs"] if feature["id"] in row["features"]]
    assert coverage["gaps"] == [f["gap"] for f in coverage["features"] if not f["tests"]], coverage["gaps"]
    for row in document["inputs"]:
        assert row["features"] == [i for i in ids if i in row["features"]], row["features"]
        assert isinstance(row["explain"], dict) and row["explain"]["solution"]["verdict"] in ("answer", "rejected"), row
        assert set(row) == {"file", "solution", "tambril", "expected", "agreement", "problem", "features",
                            "explain"}, sorted(row)
tests = {f["id"]: f["tests"] for f in invalid["coverage"]["features"]}
assert tests["m_max"] == [] and "no valid test reaches M = 200000" in invalid["coverage"]["gaps"]
assert tests["rule_72"] == [invalid_folder + "/72.dat"], tests["rule_72"]
assert tests["error_201_sum"] == [invalid_folder + "/sum.dat"], tests["error_201_sum"]
assert tests["error_201_load"] == [invalid_folder + "/70.dat", invalid_folder + "/71.dat"], tests["error_201_load"]
tests = {f["id"]: f["tests"] for f in valid["coverage"]["features"]}
assert tests["m_max"] == [valid_folder + "/08-largest.dat"], tests["m_max"]
assert tests["tambril_wraps"] == [valid_folder + "/03-path.dat"], tests["tambril_wraps"]
path = [row for row in valid["inputs"] if row["file"].endswith("03-path.dat")][0]["explain"]
assert path["tambril"]["loop"]["wraps"] is True and path["steps"]["winner"] == "even", path
EOF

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
echo "check-tests coverage checks passed"
