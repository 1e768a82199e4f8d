#!/usr/bin/env bash
# Checks tools/make-set on small plans: the set's layout and answers, the
# same bytes when it is made again, a set made again in place, subtasks (the
# recorded membership, the tests' bytes as without them), and the refusals
# (bad plan lines and subtasks with their line numbers, a generator's
# refusal or failure, a folder it must not replace), none of which writes
# anything.
#   make_set_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
make_set="$source/tools/make-set"
work=$(mktemp -d "${TMPDIR:-/tmp}/make-set-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TMPDIR="$work"
cd "$work"

run() {  # run EXPECTED_STATUS ARGS...: make-set, its output in out and err
  local expected=$1 status=0
  shift
  "$make_set" "$@" > out 2> err || status=$?
  [ "$status" -eq "$expected" ] || fail "make-set $* exited $status, not $expected: $(cat out err)"
}
says() {  # says FILE TEXT: FILE has a line holding TEXT
  grep -qF -- "$2" "$1" || fail "no '$2' in $1:
$(cat "$1")"
}

cat > small.plan <<'PLAN'
# a comment line, then a blank one

pair        path n=2 marks=end seed=1     # the answer 1
Star_3      star n=4 marks=end seed=2
no-edge     m_min n=3 seed=1
two-marks   rule_63 seed=1
bad-end     rule_72 n=5 m=4 seed=3
PLAN
run 0 --build "$build" small.plan set
says out "made 5 tests in set: 3 valid with answers, 2 invalid in set/invalid/"
[ "$(cd set && find . -type f ! -name .made-by-make-set | sort | tr '\n' ' ')" = \
  "./Star_3.ans ./Star_3.in ./invalid/bad-end.in ./invalid/two-marks.in ./no-edge.ans ./no-edge.in ./pair.ans ./pair.in " ] ||
  fail "unexpected files: $(cd set && find . | sort)"
# The mark file lists the inputs in the plan's order, which their names do not keep.
[ "$(tail -n +2 set/.made-by-make-set | tr '\n' ' ')" = \
  "Its inputs in the plan's order: pair.in Star_3.in no-edge.in invalid/two-marks.in invalid/bad-end.in " ] ||
  fail "the mark file does not list the plan's order: $(cat set/.made-by-make-set)"
# Each input is the generator's bytes, each answer solution's answer file.
for name in pair Star_3 no-edge; do
  arguments=$(grep "^$name " small.plan | sed 's/#.*//' | awk '{$1=""; print}')
  # shellcheck disable=SC2086 -- the plan's words are the generator's arguments
  "$build/gen/tambril-gen" $arguments > expected.in
  cmp -s expected.in "set/$name.in" || fail "$name.in is not what tambril-gen $arguments writes"
  mkdir -p "solve-$name" && cp expected.in "solve-$name/tambril.dat"
  (cd "solve-$name" && "$build/solution/solution")
  cmp -s "solve-$name/tambril.sol" "set/$name.ans" || fail "$name.ans is not solution's answer file"
done
[ "$(od -An -c set/pair.ans | tr -s ' ')" = " 1 \r \n" ] || fail "pair.ans: $(od -c set/pair.ans)"
"$build/gen/tambril-gen" rule_72 n=5 m=4 seed=3 | cmp -s - set/invalid/bad-end.in || fail "bad-end.in differs"

# The same plan makes the same bytes, one test at a time or several; made
# again in place, a test gone from the plan is gone from the set.
run 0 --build "$build" --jobs 1 small.plan again
diff -r set again > /dev/null || fail "a set made again differs: $(diff -r set again | head)"
grep -v '^Star_3' small.plan > smaller.plan
run 0 --build "$build" smaller.plan set
[ ! -e set/Star_3.in ] && [ ! -e set/Star_3.ans ] || fail "a test gone from the plan stays in the set"
cmp -s set/pair.ans again/pair.ans || fail "pair.ans changed when made again in place"
[ -z "$(find . -maxdepth 1 -name '.set.*')" ] || fail "left behind: $(find . -maxdepth 1 -name '.set.*')"

# Without --build and with no build/ where it runs, the installed programs
# on PATH make the set; a set without invalid inputs has no invalid/.
mkdir -p installed/bin elsewhere
ln -s "$build/gen/tambril-gen" installed/bin/tambril-gen
ln -s "$build/solution/solution" installed/bin/solution
grep -E '^(pair|no-edge) ' small.plan > valid.plan
(cd elsewhere && PATH="$work/installed/bin:$PATH" "$make_set" ../valid.plan ../from-path > ../out 2> ../err) ||
  fail "make-set with the installed programs: $(cat out err)"
says out "made 2 tests in ../from-path: 2 valid with answers, none invalid"
[ ! -e from-path/invalid ] || fail "an invalid/ folder without invalid inputs"
cmp -s from-path/pair.ans set/pair.ans || fail "the installed programs made another pair.ans"

# Bad plan lines are refused with their line numbers, all of them, before
# anything is written.
cat > bad.plan <<'PLAN'
ok          path n=3
bad.name    path n=3
OK          path n=3
no-kind
args        path --help
dollar      path n=$(id)
x           Path
PLAN
run 2 --build "$build" bad.plan out-set
says err "make-set: bad.plan:2: test name 'bad.name' is not 1 to 100 letters, digits, '_' or '-'"
says err "make-set: bad.plan:3: test name 'OK' is already used on line 1 as 'ok' (one file where letter case does not count)"
says err "make-set: bad.plan:4: test no-kind names no generator kind"
says err "make-set: bad.plan:5: '--help' is not a NAME=VALUE argument"
says err "make-set: bad.plan:6: 'n=\$(id)' is not a NAME=VALUE argument"
says err "make-set: bad.plan:7: 'Path' is not a generator kind (lower-case letters, digits and '_')"
[ ! -e out-set ] || fail "a refused plan wrote out-set"

printf 'one path n=3\ntwo paths n=3\nthree path n=2001\nfour path n=x\n' > kinds.plan
run 2 --build "$build" kinds.plan out-set
says err "make-set: kinds.plan:2: unknown generator kind 'paths' (tambril-gen --list shows them)"
printf 'one path n=3\nthree path n=2001\nfour path n=x\n' > values.plan
run 2 --build "$build" values.plan out-set
says err "make-set: values.plan:2: three: tambril-gen refuses path n=2001: path: n=2001: this kind needs n from 1 to 2000"
says err "make-set: values.plan:3: four: tambril-gen refuses path n=x: path: n=x: not a whole number"
[ ! -e out-set ] || fail "a refused generator call wrote out-set"
printf '# nothing\n\n' > empty.plan
run 2 --build "$build" empty.plan out-set
says err "make-set: empty.plan: the plan names no test"

# Subtasks: which tests each holds is worked out from the validator's
# figures (of any layout that solution reads), never stated; the set
# records them in subtasks.json, the same bytes each time, and the tests'
# bytes are those of the plan without them.
cat > subtasks.plan <<'PLAN'
subtask tiny      20  max_n=5 max_m=4
subtask single    20  max_marked=1
pair        path n=2 marks=end seed=1   for=tiny for=single
square      cycle n=4 marks=count count=2 seed=1
subtask trees     20  forest no_isolated
subtask one-piece 20  connected bipartite
subtask full      20
triangle    cycle n=3 marks=count count=1 seed=1 layout=crlf  for=single
pentagon    cycle n=5 marks=count count=1 seed=1
no-edge     m_min n=3 seed=1
woods       forest n=12 trees=3 marks=count count=1 seed=1 layout=zeros for=trees
two-marks   rule_63 seed=1
PLAN
run 0 --build "$build" subtasks.plan with-subtasks
says out "made 7 tests in with-subtasks: 6 valid with answers, 1 invalid in with-subtasks/invalid/"
cat > expected.json <<'JSON'
{"subtasks": [
 {"name": "tiny", "points": 20, "constraints": ["max_n=5", "max_m=4"], "flags": ["--max-n", "5", "--max-m", "4"]},
 {"name": "single", "points": 20, "constraints": ["max_marked=1"], "flags": ["--max-marked", "1"]},
 {"name": "trees", "points": 20, "constraints": ["forest", "no_isolated"], "flags": ["--forest", "--no-isolated"]},
 {"name": "one-piece", "points": 20, "constraints": ["connected", "bipartite"], "flags": ["--connected", "--bipartite"]},
 {"name": "full", "points": 20, "constraints": [], "flags": []}
],
"tests": [
 {"input": "pair.in", "figures": {"n": 2, "m": 1, "marked": 1, "forest": true, "bipartite": true, "connected": true, "isolated": 0}, "subtasks": ["tiny", "single", "trees", "one-piece", "full"]},
 {"input": "square.in", "figures": {"n": 4, "m": 4, "marked": 2, "forest": false, "bipartite": true, "connected": true, "isolated": 0}, "subtasks": ["tiny", "one-piece", "full"]},
 {"input": "triangle.in", "figures": {"n": 3, "m": 3, "marked": 1, "forest": false, "bipartite": false, "connected": true, "isolated": 0}, "subtasks": ["tiny", "single", "full"]},
 {"input": "pentagon.in", "figures": {"n": 5, "m": 5, "marked": 1, "forest": false, "bipartite": false, "connected": true, "isolated": 0}, "subtasks": ["single", "full"]},
 {"input": "no-edge.in", "figures": {"n": 3, "m": 0, "marked": 3, "forest": true, "bipartite": true, "connected": false, "isolated": 3}, "subtasks": ["tiny", "full"]},
 {"input": "woods.in", "figures": {"n": 12, "m": 9, "marked": 1, "forest": true, "bipartite": true, "connected": false, "isolated": 0}, "subtasks": ["single", "trees", "full"]}
]}
JSON
cmp -s expected.json with-subtasks/subtasks.json || fail "subtasks.json: $(diff expected.json with-subtasks/subtasks.json)"
run 0 --build "$build" --jobs 1 subtasks.plan with-subtasks-again
diff -r with-subtasks with-subtasks-again > /dev/null || fail "made again, a set with subtasks differs"
grep -v '^subtask' subtasks.plan | sed 's/ for=[^ ]*//g' > plain.plan
run 0 --build "$build" plain.plan without-subtasks
[ ! -e without-subtasks/subtasks.json ] || fail "a set made without subtasks has subtasks.json"
diff -r -x subtasks.json with-subtasks without-subtasks > /dev/null ||
  fail "subtasks change the tests' bytes: $(diff -r -x subtasks.json with-subtasks without-subtasks | head)"
# tambril-package takes a set that records subtasks.
"$source/tools/package" --build "$build" with-subtasks packages > out 2> err ||
  fail "tambril-package refuses a set with subtasks: $(cat out err)"

# A bad subtask plan is refused with exit 2, each problem with its line,
# and no folder: the plan's own problems before any test is made, the
# membership's once the tests are made, before the set is put in place.
# Each case: the plan, then the refusals exactly, then whether tests ran.
refused_plan() {  # refused_plan PLAN EXPECTED RAN: PLAN's refusals are EXPECTED (lines)
  printf '%s\n' "$1" > case.plan
  run 2 --build "$build" case.plan refused-set
  [ "$(grep -F 'case.plan:' err)" = "$2" ] || fail "for the plan
$1
make-set said
$(cat err)
not
$2"
  if [ "$3" = ran ]; then says err "tests done"; elif grep -q "tests done" err; then fail "tests were made for: $1"; fi
  [ ! -e refused-set ] && [ -z "$(find . -maxdepth 1 -name '.refused-set.*')" ] || fail "a refused plan left a folder: $1"
}
full='subtask full 100'
refused_plan $'subtask a 50\nsubtask b 40 forest\none path n=3' \
  "make-set: case.plan:1: the subtasks' points (lines 1, 2) sum to 90, not 100" before
refused_plan $'subtask a 50 max_q=3\nsubtask b 50 tree\none path n=3' \
  "make-set: case.plan:1: subtask a: unknown constraint 'max_q=3' (max_n=N, max_m=M, max_marked=K, forest, bipartite, connected, no_isolated)
make-set: case.plan:2: subtask b: unknown constraint 'tree' (max_n=N, max_m=M, max_marked=K, forest, bipartite, connected, no_isolated)" before
refused_plan $'subtask a 20 max_n=01\nsubtask b 20 max_m=-1\nsubtask c 20 forest=yes\nsubtask d 20 max_marked\nsubtask e 20 max_n=0\none path n=3' \
  "make-set: case.plan:1: subtask a: 'max_n=01': '01' is not a whole number
make-set: case.plan:2: subtask b: 'max_m=-1': '-1' is not a whole number
make-set: case.plan:3: subtask c: 'forest=yes': forest takes no value
make-set: case.plan:4: subtask d: 'max_marked': max_marked takes a value
make-set: case.plan:5: subtask e: max_n=0 leaves no valid input (N is at least 1)" before
refused_plan $'subtask a 30 max_n=2001\nsubtask b 30 max_m=12345678901234567890\nsubtask c 40 max_marked=2001\none path n=3' \
  "make-set: case.plan:1: subtask a: max_n=2001 is looser than the full limits (N at most 2000)
make-set: case.plan:2: subtask b: max_m=12345678901234567890 is looser than the full limits (M at most 200000)
make-set: case.plan:3: subtask c: max_marked=2001 is looser than the full limits (the marked count at most 2000)" before
refused_plan $'subtask a 50 forest\nsubtask b 50 max_n=x\none path n=3' \
  "make-set: case.plan:2: subtask b: 'max_n=x': 'x' is not a whole number" before
refused_plan $'subtask a 50 max_n=5\nsubtask a 50 forest\none path n=3' \
  "make-set: case.plan:2: subtask a is already named on line 1" before
refused_plan $'subtask a 50 forest max_n=5 forest\nsubtask b 50 max_n=5 max_n=6\none path n=3' \
  "make-set: case.plan:1: subtask a: forest is given twice
make-set: case.plan:2: subtask b: max_n is given twice" before
refused_plan $'subtask Big 50\nsubtask b x\nsubtask c\nsubtask d 0\nsubtask path n=3 seed=1' \
  "make-set: case.plan:1: subtask name 'Big' is not a lower-case letter, then up to 39 letters, digits, '_' or '-'
make-set: case.plan:2: subtask b: 'x' is not a whole number of points
make-set: case.plan:3: subtask c has no points (subtask NAME POINTS CONSTRAINT...)
make-set: case.plan:4: subtask d: 0 points is not 1 to 100
make-set: case.plan:5: a test cannot be named subtask: the word begins a subtask line (subtask NAME POINTS CONSTRAINT...)" before
refused_plan "$full"$'\none path n=3 for=small\ntwo path n=3 seed=2 for=full for=full' \
  "make-set: case.plan:2: test one is meant for subtask small, which the plan does not name
make-set: case.plan:3: test two says for=full twice" before
# After the tests are made: every problem said, in the plan's order.
refused_plan $'subtask tiny 40 max_n=3\nsubtask trees 30 forest\nsubtask none 30 max_m=0 connected\nok path n=3 marks=end for=tiny\nbig cycle n=6 marks=end for=tiny for=trees\nbad rule_63 seed=1 for=trees' \
  "make-set: case.plan:3: subtask none has no test: no valid test meets max_m=0 connected
make-set: case.plan:5: test big is in no subtask
make-set: case.plan:5: test big is meant for subtask tiny but does not meet it: N is 6, above max_n=3
make-set: case.plan:5: test big is meant for subtask trees but does not meet it: forest: it has a cycle
make-set: case.plan:6: test bad is meant for subtask trees but does not meet it: it is invalid (solution refuses it)" ran
refused_plan $'subtask one 50 max_marked=1 bipartite\nsubtask joined 50 no_isolated connected\nedge path n=2 marks=all for=one\napart m_min n=4 for=joined\nodd cycle n=5 marks=count count=2 for=one' \
  "make-set: case.plan:1: subtask one has no test: no valid test meets max_marked=1 bipartite
make-set: case.plan:3: test edge is meant for subtask one but does not meet it: the marked count is 2, above max_marked=1
make-set: case.plan:4: test apart is in no subtask
make-set: case.plan:4: test apart is meant for subtask joined but does not meet it: no_isolated: it has 4 vertices without a neighbour; connected: it has more than one component
make-set: case.plan:5: test odd is meant for subtask one but does not meet it: the marked count is 2, above max_marked=1; bipartite: it has an odd cycle" ran
# A plan with subtasks needs the validator: a build without it is refused.
mkdir -p no-validator/gen no-validator/solution
ln -s "$build/gen/tambril-gen" no-validator/gen/tambril-gen
ln -s "$build/solution/solution" no-validator/solution/solution
run 2 --build no-validator subtasks.plan refused-set
says err "make-set: no-validator/tools/input_validator is not built (build the project into no-validator first)"
run 0 --build no-validator plain.plan plain-set

# A generator that fails, or a solution that crashes, is reported with what
# it said; nothing is written.
mkdir -p fake/gen fake/solution
printf '#!/bin/sh\n[ "$1" = --list ] && { echo path star m_min rule_63 rule_72; exit 0; }\necho "cannot write: No space left on device" >&2\nexit 1\n' \
  > fake/gen/tambril-gen
ln -s "$build/solution/solution" fake/solution/solution
chmod +x fake/gen/tambril-gen
run 1 --build fake small.plan out-set
says err "make-set: small.plan:3: pair: tambril-gen failed (exit status 1): cannot write: No space left on device"
rm fake/gen/tambril-gen fake/solution/solution
ln -s "$build/gen/tambril-gen" fake/gen/tambril-gen
printf '#!/bin/sh\necho "out of memory" >&2\nkill -SEGV $$\n' > fake/solution/solution
chmod +x fake/solution/solution
run 1 --build fake small.plan out-set
says err "make-set: small.plan:3: pair: solution gave no answer (ended by SIGSEGV): out of memory"
[ ! -e out-set ] || fail "a failed run wrote out-set"

# Folders that make-set must not replace, and bad usage.
mkdir mine && echo keep > mine/notes.txt
run 2 --build "$build" small.plan mine
says err "make-set: mine holds files that make-set did not make: name a new or empty folder"
[ "$(cat mine/notes.txt)" = keep ] && [ "$(ls -A mine)" = notes.txt ] || fail "mine was changed"
ln -s set link
run 2 --build "$build" small.plan link
says err "make-set: link is a symbolic link: name the folder itself"
run 2 --build "$build" small.plan .
says err "make-set: . holds the current folder: name a folder of its own"
run 2 --build "$build" small.plan no/such/folder
says err "make-set: no such folder $work/no/such"
run 2 --build "$build" missing.plan out-set
says err "make-set: cannot read plan missing.plan: No such file or directory"
run 2 --build "$work/nothing" small.plan out-set
says err "make-set: $work/nothing/gen/tambril-gen is not built"
run 2 --build "$build" --jobs 0 small.plan out-set
says err "make-set: --jobs must be a whole number from 1 to 256"
run 2 --build "$build" small.plan
says err "make-set: name a plan and an output folder (see --help)"
run 2 --colour small.plan out-set
says err "make-set: unknown option --colour (see --help)"
run 0 --help
says out "usage: tools/make-set [--build DIR] [--jobs N] PLAN OUTDIR"
echo "make-set test passed"
