#!/usr/bin/env bash
# Checks tools/make-set on small plans: the set's layout and answers, the
# same bytes when it is made again, a set made again in place, and the
# refusals (bad plan lines with their line numbers, a generator's refusal or
# failure, a folder it must not replace), none of which writes anything.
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
