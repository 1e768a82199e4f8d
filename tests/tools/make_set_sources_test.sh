#!/usr/bin/env bash
# Checks make-set's tests that do not come from tambril-gen: hand-made
# inputs (file=PATH, relative to the plan's folder or absolute, as stress
# prints them) and a setter's own generators (run=PATH ARG... seed=S): the
# bytes they make, judged like any input, the same set twice, what a
# generator sees in its sandbox and is given, the two runs that must agree,
# its limits, no generator run without a sandbox unless --no-sandbox, the
# line stress prints for its counterexample taken as it is, and the
# refusals, none of which writes anything.
#   make_set_sources_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
make_set="$source/tools/make-set"
work=$(mktemp -d "${TMPDIR:-/tmp}/make-set-sources-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TMPDIR="$work"
cd "$work"

run() {  # run EXPECTED_STATUS ARGS...: make-set, its output in out and err
  local expected=$1 status=0
  shift
  "$make_set" --build "$build" "$@" > out 2> err || status=$?
  [ "$status" -eq "$expected" ] || fail "make-set $* exited $status, not $expected: $(cat out err)"
}
says() {  # says FILE TEXT: FILE has a line that is TEXT
  grep -qxF -- "$2" "$1" || fail "no line '$2' in $1:
$(cat "$1")"
}
made_nothing() {  # made_nothing FOLDER: no FOLDER and nothing made aside for it
  [ ! -e "$1" ] && [ -z "$(find . -maxdepth 1 -name ".$1.*")" ] || fail "a refused plan left $1 behind"
}

# Where bwrap cannot make a sandbox, the generators run without one, and
# what only the sandbox hides from them is not checked.
sandbox=()
if ! bwrap --ro-bind / / --unshare-pid --unshare-net --die-with-parent true 2> /dev/null; then
  echo "bwrap cannot make a sandbox here: the generators run with --no-sandbox"
  sandbox=(--no-sandbox)
fi

mkdir -p plans/inputs plans/gens stress-failure-7
printf '3\n1 0 0\n2\n1 2\n2 3\n' > plans/inputs/path3.dat
printf '3\r\n1 0 0\r\n1\r\n1 4\r\n' > plans/inputs/broken.dat     # vertex 4 of 3
printf '2\n0 1\n1\n1 2\n' > stress-failure-7/shrunk.dat
cat > plans/gens/chain.py <<'EOF'
#!/usr/bin/env python3
# A path of n vertices, each marked by a coin from the seed.
import random, sys
args = dict(argument.split("=", 1) for argument in sys.argv[1:])
coins = random.Random(int(args["seed"]))
n = int(args["n"])
print(n)
print(" ".join(str(coins.randint(0, 1)) for _ in range(n)))
print(n - 1)
for v in range(1, n):
    print(v, v + 1)
EOF
chmod +x plans/gens/chain.py
# The first m edges in order, over n vertices, vertex 1 marked: over a MiB at
# the largest N and M.
cat > plans/gens/dense.cpp <<'EOF'
#include <cstdio>
#include <cstdlib>
#include <cstring>
int main(int argc, char** argv) {
  long n = 0, m = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strncmp(argv[i], "n=", 2)) n = std::atol(argv[i] + 2);
    if (!std::strncmp(argv[i], "m=", 2)) m = std::atol(argv[i] + 2);
  }
  std::printf("%ld\n", n);
  for (long v = 1; v <= n; ++v) std::printf("%d%c", v == 1, v == n ? '\n' : ' ');
  std::printf("%ld\n", m);
  for (long u = 1, made = 0; u <= n && made < m; ++u)
    for (long v = u + 1; v <= n && made < m; ++v, ++made) std::printf("%ld %ld\n", u, v);
}
EOF
cat > plans/mixed.plan <<PLAN
subtask small   40  max_n=300
subtask full    60
gen-pair    path n=2 marks=end seed=1
by-hand     file=inputs/path3.dat   for=small    # beside the plan
broken      file=inputs/broken.dat
own-chain   run=gens/chain.py n=6 seed=3 for=small
own-dense   run=gens/dense.cpp n=2000 m=200000 seed=1
stress-7    file=$work/stress-failure-7/shrunk.dat for=small
PLAN

# Each kind of line makes its input; the hand-made ones are their files'
# bytes, a generator's its standard output; solution judges each.
run 0 "${sandbox[@]}" plans/mixed.plan set
says out "make-set: made 6 tests in set: 5 valid with answers, 1 invalid in set/invalid/"
cmp -s plans/inputs/path3.dat set/by-hand.in || fail "by-hand.in is not the plan's file"
cmp -s plans/inputs/broken.dat set/invalid/broken.in || fail "broken.in is not the plan's file"
cmp -s stress-failure-7/shrunk.dat set/stress-7.in || fail "stress-7.in is not the file its absolute path names"
plans/gens/chain.py n=6 seed=3 | cmp -s - set/own-chain.in || fail "own-chain.in is not what chain.py writes"
c++ -O2 -o dense plans/gens/dense.cpp && ./dense n=2000 m=200000 > dense.dat
cmp -s dense.dat set/own-dense.in || fail "own-dense.in ($(wc -c < set/own-dense.in) bytes) is not what dense.cpp writes"
[ "$(wc -c < dense.dat)" -gt $((1 << 20)) ] || fail "dense.dat is too small to show a long output kept whole"
for name in by-hand own-chain own-dense stress-7; do
  mkdir "solve-$name" && cp "set/$name.in" "solve-$name/tambril.dat"
  (cd "solve-$name" && "$build/solution/solution")
  cmp -s "solve-$name/tambril.sol" "set/$name.ans" || fail "$name.ans is not solution's answer"
done
python3 - set/subtasks.json <<'EOF' || fail "subtasks.json: $(cat set/subtasks.json)"
import json, sys
tests = {test["input"]: test["subtasks"] for test in json.load(open(sys.argv[1]))["tests"]}
assert tests == {"gen-pair.in": ["small", "full"], "by-hand.in": ["small", "full"], "own-chain.in": ["small", "full"],
                 "own-dense.in": ["full"], "stress-7.in": ["small", "full"]}, tests
EOF
# The same plan makes the same bytes, from another folder and one test at a time too.
(cd plans && "$make_set" --build "$build" "${sandbox[@]}" --jobs 1 mixed.plan ../again > ../out 2> ../err) ||
  fail "make-set from the plan's folder: $(cat out err)"
diff -r set again > /dev/null || fail "made again, the set differs: $(diff -r set again | head -5)"

# The line that stress prints for the counterexample it keeps, added to the
# plan it drew within, makes that input a test of the subtask as it is.
printf '#!/bin/sh\necho 0\n' > zero.sh
chmod +x zero.sh
printf 'subtask small 40 max_n=20\nsubtask full 60\npair path n=2 marks=end seed=1\n' > plans/stressed.plan
mkdir stressed
status=0
(cd stressed && "$source/tools/stress" --build "$build" "${sandbox[@]}" --candidate ../zero.sh --runs 20 --seed 1 \
   --plan ../plans/stressed.plan --subtask small > out 2> err) || status=$?
[ $status -eq 1 ] || fail "stress found no failure of a candidate that answers 0: $(cat stressed/err)"
grep -A1 -x "the plan line that makes it a test:" stressed/out | tail -n 1 > line
grep -qxE "stress-[0-9]+ file=$work/stressed/stress-failure-[0-9]+/shrunk\.dat for=small" line ||
  fail "stress printed no plan line: $(cat stressed/out)"
cat line >> plans/stressed.plan
run 0 plans/stressed.plan stressed-set
name=$(cut -d' ' -f1 line) kept=$(sed 's/.* file=//; s/ .*//' line)
cmp -s "$kept" "stressed-set/$name.in" || fail "$name.in is not the counterexample stress kept"
grep -qF "{\"input\": \"$name.in\", " stressed-set/subtasks.json || fail "$name is not in subtasks.json"

# A generator gets its arguments as the plan writes them, for= left out;
# what it says on standard error is shown when it fails.
cat > plans/gens/args.sh <<'EOF'
#!/bin/sh
echo "given: $*" >&2
exit 4
EOF
chmod +x plans/gens/args.sh
printf 'subtask full 100\nargs  run=gens/args.sh n=1.5-2 for=full layout=x_1 seed=+5\n' > plans/args.plan
run 1 "${sandbox[@]}" plans/args.plan args-set
says err "make-set: plans/args.plan:2: args: plans/gens/args.sh failed (exit status 4): given: n=1.5-2 layout=x_1 seed=+5"
made_nothing args-set

# In the sandbox it sees nothing of the plan's folder or this one: it marks
# its one vertex only when it cannot find them. Without the sandbox it can.
cat > plans/gens/peek.sh <<EOF
#!/bin/sh
if [ -e "$work/plans/mixed.plan" ] || [ -e "$work/stress-failure-7" ] || [ -e "$source" ]; then mark=0; else mark=1; fi
printf '1\n%s\n0\n' "\$mark"
EOF
chmod +x plans/gens/peek.sh
printf 'peek  run=gens/peek.sh seed=1\n' > plans/peek.plan
if [ ${#sandbox[@]} -eq 0 ]; then
  run 0 plans/peek.plan peek-boxed
  [ "$(od -An -c peek-boxed/peek.ans | tr -s ' ')" = " 1 \r \n" ] || fail "in its sandbox the generator sees the plan's folder"
fi
run 0 --no-sandbox plans/peek.plan peek-free
[ "$(od -An -c peek-free/peek.ans | tr -s ' ')" = " 0 \r \n" ] || fail "without a sandbox the generator does not see the plan's folder"

# Two runs that differ are refused, with both lengths and the first byte
# that differs: from a random source in its sandbox; without one, from a
# count of its runs kept beside it, a difference past the first 64 KiB and
# an output that is the start of the other.
printf '#!/bin/sh\nod -An -tx1 -N16 /dev/urandom\n' > plans/gens/random.sh
chmod +x plans/gens/random.sh
printf 'coin  run=gens/random.sh seed=1\n' > plans/random.plan
run 1 "${sandbox[@]}" plans/random.plan random-set
grep -qxE "make-set: plans/random.plan:1: coin: plans/gens/random.sh writes other bytes when run again with the same arguments: ([0-9]+) and \1 bytes, first different at byte [0-9]+" err ||
  fail "a random generator: $(cat err)"
made_nothing random-set
cat > plans/gens/counted.sh <<EOF
#!/bin/sh
runs=\$(cat "$work/runs" 2> /dev/null || echo 0)
echo \$((runs + 1)) > "$work/runs"
case "\$1" in
  far=1) head -c 70000 /dev/zero | tr '\\0' 0; [ "\$runs" = 0 ] && echo x || echo xy ;;
  *) [ "\$runs" = 0 ] && printf 'ab' || printf 'abc' ;;
esac
EOF
chmod +x plans/gens/counted.sh
for case in "far=1|70002 and 70003 bytes, first different at byte 70002" \
            "far=0|2 and 3 bytes, the same up to the end of the shorter"; do
  rm -f runs
  printf 'twice  run=gens/counted.sh %s seed=1\n' "${case%%|*}" > plans/counted.plan
  run 1 --no-sandbox plans/counted.plan counted-set
  says err "make-set: plans/counted.plan:1: twice: plans/gens/counted.sh writes other bytes when run again with the same arguments: ${case#*|}"
done

# Its CPU time is limited (a generator that never ends burns far past the
# limit; on a busy machine the wall limit above it may come first).
printf '#!/bin/sh\nwhile :; do :; done\n' > plans/gens/spin.sh
chmod +x plans/gens/spin.sh
printf 'spin  run=gens/spin.sh seed=1\n' > plans/spin.plan
run 1 "${sandbox[@]}" --generator-time-limit 0.5 plans/spin.plan spin-set
grep -qxE "make-set: plans/spin.plan:1: spin: plans/gens/spin.sh failed \((stopped at its limit of 0.5 s of CPU time|still running after 2.5 s)\)" err ||
  fail "a generator that never ends: $(cat err)"

# No sandbox, no generator run, unless --no-sandbox; a plan without one
# needs no sandbox.
mkdir refusing
printf '#!/bin/sh\necho "bwrap: No permissions to create new namespace" >&2\nexit 1\n' > refusing/bwrap
chmod +x refusing/bwrap
PATH="$work/refusing:$PATH" run 2 plans/mixed.plan refused-set
says err "make-set: no sandbox for the plan's own generators: bwrap cannot make a sandbox here (bwrap: No permissions to create new namespace); they run only in one, or give --no-sandbox to run them with your rights instead"
made_nothing refused-set
PATH="$work/refusing:$PATH" run 0 --no-sandbox plans/mixed.plan unboxed
diff -r set unboxed > /dev/null || fail "made without a sandbox, the set differs"
grep -v 'run=' plans/mixed.plan > plans/no-generator.plan
PATH="$work/refusing:$PATH" run 0 plans/no-generator.plan no-generator
says out "make-set: made 4 tests in no-generator: 3 valid with answers, 1 invalid in no-generator/invalid/"

# Bad lines are refused with their line numbers, before anything runs:
# first how each line reads, then the files and the kinds, then the
# generators, each stage all its lines.
refused() {  # refused PLAN EXPECTED: PLAN (lines) is refused with exactly the EXPECTED lines
  printf '%s\n' "$1" > plans/case.plan
  run 2 "${sandbox[@]}" plans/case.plan refused-set
  [ "$(cat err)" = "$2" ] || fail "for the plan
$1
make-set said
$(cat err)
not
$2"
  made_nothing refused-set
}
refused $'a  file=\nb  run=\nc  file=inputs/path3.dat n=3\nd  run=gens/chain.py n=3\ne  run=gens/chain.py seed=1 n=2 seed=2\nf  run=gens/chain.py seed=1 file=x\ng  run=gens/chain.py seed=$(id)\nok path n=3' \
  "make-set: plans/case.plan:1: test a: file= names no file
make-set: plans/case.plan:2: test b: run= names no program
make-set: plans/case.plan:3: test c is the file inputs/path3.dat: 'n=3' cannot follow it (only for=SUBTASK)
make-set: plans/case.plan:4: test d runs gens/chain.py without seed=S: a generator of one's own is given its seed by the plan
make-set: plans/case.plan:5: test e gives gens/chain.py seed= twice
make-set: plans/case.plan:6: test f runs gens/chain.py: 'file=x' cannot be one of its arguments (a test has one source)
make-set: plans/case.plan:7: 'seed=\$(id)' is not a NAME=VALUE argument"
truncate -s $(((64 << 20) + 1)) plans/inputs/huge.dat
mkfifo plans/inputs/pipe.dat
ln -s nowhere plans/inputs/dangling.dat
refused $'a  file=inputs/none.dat\nb  file=inputs\nc  paths n=3\nd  file=inputs/huge.dat\ne  file=inputs/pipe.dat\nf  file=inputs/dangling.dat\ng  run=gens/none.py seed=1' \
  "make-set: plans/case.plan:1: test a: no such file plans/inputs/none.dat
make-set: plans/case.plan:2: test b: plans/inputs is a folder, not a file
make-set: plans/case.plan:3: unknown generator kind 'paths' (tambril-gen --list shows them)
make-set: plans/case.plan:4: test d: plans/inputs/huge.dat is 67108865 bytes, above the 64 MiB an input may be
make-set: plans/case.plan:5: test e: plans/inputs/pipe.dat is not a regular file
make-set: plans/case.plan:6: test f: plans/inputs/dangling.dat is a broken symbolic link"
printf 'plain words\n' > plans/gens/plain.txt
printf '#!/no/such/interpreter\n' > plans/gens/lost.sh
printf 'int main() { return missing; }\n' > plans/gens/wrong.cpp
refused $'a  run=gens/none.py seed=1\nb  run=gens seed=1\nc  run=gens/plain.txt seed=1\nd  run=gens/lost.sh seed=1\ne  run=gens/none.py seed=2' \
  "make-set: plans/case.plan:1: test a: no such program: plans/gens/none.py
make-set: plans/case.plan:2: test b: plans/gens is a folder, not a program
make-set: plans/case.plan:3: test c: plans/gens/plain.txt cannot be run: not executable, no #! line, and not a C++ source (.cpp, .cc, .cxx)
make-set: plans/case.plan:4: test d: plans/gens/lost.sh cannot be run: its interpreter /no/such/interpreter is missing
make-set: plans/case.plan:5: test e: no such program: plans/gens/none.py"
printf 'w  run=gens/wrong.cpp seed=1\n' > plans/case.plan
run 2 "${sandbox[@]}" plans/case.plan refused-set
[ "$(head -n 1 err)" = "make-set: plans/case.plan:1: test w: plans/gens/wrong.cpp does not compile:" ] && grep -q "missing" err ||
  fail "a generator that does not compile: $(cat err)"
made_nothing refused-set
echo "make-set sources test passed"
