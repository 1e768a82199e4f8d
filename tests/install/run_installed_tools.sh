#!/usr/bin/env bash
# Runs the installed setters' tools, tambril-check-tests, tambril-stress,
# tambril-make-set and tambril-package, from a scratch folder outside the checkout: they must find
# the installed programs by themselves, with no build directory anywhere near,
# and leave nothing in the installed tree. Used by install_and_run.sh and
# check_package.sh.
#   run_installed_tools.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/installed-tools.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
tree=$(dirname "$bin")
before=$(find "$tree" | LC_ALL=C sort)
mkdir "$work/set" "$work/cwd" "$work/tmp"
cd "$work/cwd"
export TMPDIR="$work/tmp"

cp "$source/example/tambril.dat" "$work/set/1.dat"
printf '3\r\n' > "$work/set/1.sol"
printf '3\n1 0 0\n3\n1 2\n2 3\n3 1\n' > "$work/set/2.dat"  # a triangle: 3
"$bin/tambril-check-tests" "$work/set" > report 2> err || fail "tambril-check-tests exited $?: $(cat err)"
tail -n 1 report | grep -q '^2 inputs: 2 valid, 0 invalid; expected answers 1 match, 0 wrong, 1 absent; tambril 2 agree, .* -- all in order$' \
  || fail "tambril-check-tests reported: $(tail -n 1 report)"

"$bin/tambril-stress" --runs 20 --seed 4 --n 15 --m 30 2> err || fail "tambril-stress exited $?: $(cat err)"
grep -q '20/20 runs agree' err || fail "tambril-stress said: $(cat err)"
printf '#!/bin/sh\necho 0\n' > zero.sh && chmod +x zero.sh     # wrong wherever a vertex is marked
set +e
"$bin/tambril-stress" --candidate ./zero.sh --runs 20 --seed 4 > out 2> err
status=$?
set -e
[ $status -eq 1 ] || fail "tambril-stress --candidate exited $status: $(cat err)"
grep -qx 'solution answers 1' out || fail "the shrunk failure is not one marked vertex: $(cat out)"
grep -q '^answer: 1 is the initial count' out || fail "no explanation of the shrunk input: $(cat out)"
[ -f stress-failure-4/shrunk.dat ] || fail "no shrunk input kept: $(ls -R)"

# A set made from a small plan by the installed tambril-make-set, laid out as
# the plan says, and its valid inputs in order with their answers to
# tambril-check-tests; the project's own plan installed beside the tools.
cat > small.plan <<'PLAN'
pair        path n=2 marks=end seed=1          # the answer 1
triangle    cycle n=3 marks=count count=1
repeated    rule_74 n=5 m=4 seed=1             # invalid: an edge given twice
PLAN
"$bin/tambril-make-set" small.plan made > out 2> err || fail "tambril-make-set exited $?: $(cat err)"
grep -qx 'make-set: made 3 tests in made: 2 valid with answers, 1 invalid in made/invalid/' out \
  || fail "tambril-make-set said: $(cat out err)"
[ "$(cd made && find . -type f | LC_ALL=C sort | tr '\n' ' ')" = \
  "./.made-by-make-set ./invalid/repeated.in ./pair.ans ./pair.in ./triangle.ans ./triangle.in " ] \
  || fail "tambril-make-set made: $(cd made && find . | LC_ALL=C sort)"
[ "$(od -An -c made/pair.ans | tr -s ' ')" = " 1 \r \n" ] || fail "pair.ans is $(od -An -c made/pair.ans)"
"$bin/tambril-check-tests" made > report 2> err || fail "tambril-check-tests on the made set exited $?: $(cat err)"
tail -n 1 report | grep -q '^3 inputs: 2 valid, 1 invalid; expected answers 2 match, 0 wrong, 0 absent; meant invalid 1 refused, 0 not; .* -- all in order$' \
  || fail "tambril-check-tests on the made set reported: $(tail -n 1 report)"
# The made set packed by the installed tambril-package, with the installed
# validator, example and submissions.
"$bin/tambril-package" made packages > out 2> err || fail "tambril-package exited $?: $(cat err)"
grep -q '^package: made tambril in packages: .*; 2 secret tests, 1 invalid input, ' out \
  || fail "tambril-package said: $(cat out err)"
# A plan with subtasks: the installed validator's figures give the membership.
printf 'subtask tiny 40 max_n=2\nsubtask all 60\npair path n=2 marks=end seed=1 for=tiny\ntriangle cycle n=3\n' > subtasks.plan
"$bin/tambril-make-set" subtasks.plan with-subtasks > out 2> err || fail "tambril-make-set with subtasks exited $?: $(cat err)"
[ "$(grep -o '"input": "[a-z]*.in".*"subtasks": \[[^]]*\]' with-subtasks/subtasks.json | sed 's/, "figures.*"subtasks"//')" = \
  '"input": "pair.in": ["tiny", "all"]
"input": "triangle.in": ["all"]' ] || fail "tambril-make-set's subtasks.json: $(cat with-subtasks/subtasks.json)"
# That set as a CMS task: each subtask's tests by codename, the sample 000 in
# a subtask of its own; without pdflatex, the refusal that says so.
status=0
"$bin/tambril-package" --format cms with-subtasks cms > out 2> err || status=$?
if command -v pdflatex > /dev/null; then
  [ "$status" = 0 ] || fail "tambril-package --format cms exited $status: $(cat err)"
  [ "$(grep '^- ' cms/cms/tambril/task.yaml)" = '- [0, "^(?:000)$"]
- [40, "^(?:001)$"]
- [60, "^(?:001|002)$"]' ] && [ "$(head -c 5 cms/cms/tambril/statement/statement.pdf)" = %PDF- ] \
    || fail "tambril-package --format cms made: $(cat cms/cms/tambril/task.yaml)"
else
  [ "$status" = 2 ] && grep -q '^package: pdflatex is not installed' err && [ ! -e cms ] \
    || fail "tambril-package --format cms without pdflatex exited $status: $(cat err)"
fi
[ "$(cat packages/legacy/tambril/data/sample/01-example.ans)" = 3 ] || fail "no sample with its answer 3"
[ -f packages/legacy/tambril.zip ] && [ -f packages/2025-09/tambril/data/invalid_input/01-repeated.in ] \
  && [ -f packages/2025-09/tambril/submissions/accepted/parity_walks.cpp ] \
  && [ -f packages/2025-09/tambril/input_validators/validator.cpp ] || fail "tambril-package made: $(find packages)"
# The pictures, drawn by the installed tambril-explain where Graphviz is there;
# the input visualizer makes the same one with it on PATH.
if command -v neato > /dev/null; then
  [ -f packages/legacy/tambril/data/secret/01-pair.svg ] && [ -x packages/2025-09/tambril/input_visualizer/run ] \
    || fail "tambril-package drew no pictures: $(find packages -name '*.svg' -o -name run)"
  (mkdir drawn && cd drawn && PATH="$bin:$PATH" ../packages/2025-09/tambril/input_visualizer/run \
    ../packages/2025-09/tambril/data/secret/01-pair.in) || fail "the input visualizer exited $?"
  cmp -s drawn/testcase.svg packages/2025-09/tambril/data/secret/01-pair.svg \
    || fail "the input visualizer's picture is not the package's"
fi
# --help names each command as it is installed.
for tool in check-tests stress make-set package; do
  usage=$("$bin/tambril-$tool" --help) || fail "tambril-$tool --help exited $?"
  [[ "${usage%%$'\n'*}" == "usage: tambril-$tool "* ]] || fail "tambril-$tool --help: ${usage%%$'\n'*}"
  [[ "$usage" != *tools/$tool* ]] || fail "tambril-$tool --help names tools/$tool: $(grep -n "tools/$tool" <<<"$usage")"
done
usage=$("$bin/tambril-make-set" --help) || fail "tambril-make-set --help exited $?"
[ "${usage%%$'\n'*}" = "usage: tambril-make-set [--build DIR] [--jobs N] PLAN OUTDIR" ] \
  || fail "tambril-make-set --help: ${usage%%$'\n'*}"
cmp -s "$tree/share/tambril-solvers/plan/tambril.plan" "$source/plan/tambril.plan" || fail "the project's plan is not installed"

for page in "tambril-check-tests - check a test set" "tambril-stress - run seeded random" \
    "tambril-make-set - make a test set" "tambril-package - make contest problem packages"; do
  program=${page%% *}
  text=$(MANWIDTH=80 man -M "$tree/share/man" "$program" 2>&1) || fail "man $program: $text"
  grep -qF "$page" <<<"$(tr -s ' ' <<<"$text")" || fail "man $program does not show its page: $(head -5 <<<"$text")"
done
[ "$(find "$tree" | LC_ALL=C sort)" = "$before" ] || fail "the installed tree changed: $(find "$tree" -newer "$work/set")"
[ -z "$(ls -A "$work/tmp")" ] || fail "scratch files left: $(ls -A "$work/tmp")"
echo "installed tambril-check-tests, tambril-stress, tambril-make-set and tambril-package run from $work/cwd"
