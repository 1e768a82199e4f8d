#!/usr/bin/env bash
# Checks tools/stress --plan PLAN --subtask NAME: the generator builds inputs
# that meet each constraint (the input validator's flags say so), stress
# draws and shrinks only inside the subtask, a candidate right on forests
# passes the forest subtask and fails elsewhere, the plan line printed for a
# shrunk input, and the refusals.
#   stress_subtask_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
stress="$source/tools/stress"
generator="$build/tools/random_task"
validator="$build/tools/input_validator"
# Its real path: stress prints the plan line's path as the current folder's.
work=$(cd "$(mktemp -d "${TMPDIR:-/tmp}/stress-subtask-test.XXXXXX")" && pwd -P)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$work/tmp"
export TMPDIR="$work/tmp"

flags_of() {  # flags_of CONSTRAINT...: the input validator's flags for a subtask's words
  local word
  for word in "$@"; do
    case $word in
      max_*=*) key=${word%%=*}; printf -- '--%s %s ' "${key//_/-}" "${word#*=}" ;;
      *) printf -- '--%s ' "${word//_/-}" ;;
    esac
  done
}
meets() {  # meets FILE FLAG...: whether the validator takes the input with the flags (its status 42)
  local status=0
  "$validator" "${@:2}" < "$1" 2>"$work/why" || status=$?
  [ $status -eq 42 ]
}
figure() {  # figure NAME FILE: one of the validator's figures of a valid input
  { "$validator" --figures < "$2" || true; } | sed -E "s/.*\"$1\":([a-z0-9]+).*/\1/"
}

# The generator on its own: every shape under each set of constraints, at
# sizes from 2 to 61 vertices, meets them.
while read -r words; do
  # shellcheck disable=SC2086
  flags=$(flags_of $words)
  for seed in $(seq 1 12); do
    for shape in random path tree bipartite forest; do
      n=$((2 + seed * 37 % 60)) m=$((seed * 101 % 200))
      [[ " $words " == *" connected "* ]] && m=$((m + n - 1))
      [[ " $words " == *" no_isolated "* ]] && m=$((m + (n + 1) / 2))
      # shellcheck disable=SC2086
      "$generator" "$seed" "$n" "$m" "$shape" $words > "$work/drawn.in" || fail "random_task $seed $n $m $shape $words"
      # shellcheck disable=SC2086
      meets "$work/drawn.in" $flags ||
        fail "random_task $seed $n $m $shape $words: $(cat "$work/why")"
    done
  done
done <<'CONSTRAINTS'
forest
bipartite
connected
no_isolated
max_marked=0
max_marked=2
connected bipartite
forest connected
forest no_isolated
bipartite no_isolated max_marked=1
forest bipartite connected no_isolated max_marked=3
CONSTRAINTS

# Built, not drawn until one fits: the largest forest and bipartite graph
# have every edge asked for that they can hold.
while read -r words n m edges; do
  # shellcheck disable=SC2086
  "$generator" 5 "$n" "$m" random $words > "$work/large.in"
  # shellcheck disable=SC2086
  meets "$work/large.in" $(flags_of $words) || fail "large $words: $(cat "$work/why")"
  [ "$(figure m "$work/large.in")" = "$edges" ] || fail "large $words: M is $(figure m "$work/large.in"), not $edges"
done <<'LARGE'
forest 2000 200000 1999
forest 2000 700 700
bipartite 2000 200000 200000
connected 2000 1999 1999
no_isolated 2000 1000 1000
LARGE
# Without constraints, the same four arguments give what they always gave.
cmp -s <("$generator" 3 9 12 bipartite) <(printf '9\n0 0 0 0 0 0 0 1 0\n12\n3 5\n3 4\n6 4\n3 2\n7 3\n1 5\n9 6\n1 4\n6 2\n9 1\n3 9\n1 8\n') ||
  fail "random_task 3 9 12 bipartite changed: $("$generator" 3 9 12 bipartite)"
# Constraints that the sizes cannot meet are refused.
for args in "4 2 tree connected" "1 0 random no_isolated" "5 2 path no_isolated" "5 9 tree forest forest" \
            "5 9 tree max_marked=2001" "5 9 tree cycle"; do
  # shellcheck disable=SC2086
  if "$generator" 1 $args > /dev/null 2>"$work/err"; then fail "random_task 1 $args was not refused"; fi
  grep -q '^random_task: ' "$work/err" || fail "random_task 1 $args: $(cat "$work/err")"
done

cat > "$work/round.plan" <<'PLAN'
# tests are make-set's; stress reads the subtask lines alone
pair        path n=2 marks=end
subtask trees    20  forest
subtask even     20  bipartite connected
subtask paired   20  no_isolated max_marked=2
subtask small    20  max_n=12 max_m=15 connected
subtask lonely   10  no_isolated max_n=1
subtask full     10
PLAN
plan=$work/round.plan

# Stress itself, each subtask: a candidate that records every input it is
# given (run without the sandbox, so that it can), answers as solution for
# its first 20 and wrongly from then on. Every input stress ran it on, the
# 20 drawn ones and every one shrinking tried, meets the subtask; the drawn
# ones are no trivial inputs; shrinking ends at the smallest input inside.
while read -r subtask words; do
  folder=$work/record-$subtask
  mkdir -p "$folder/inputs" "$folder/cwd"
  cat > "$folder/candidate" <<SCRIPT
#!/bin/sh
count=\$(ls "$folder/inputs" | wc -l)
cp tambril.dat "$folder/inputs/\$count.in"
[ "\$count" -lt 20 ] && exec "$build/solution/solution"
echo 999999
SCRIPT
  chmod +x "$folder/candidate"
  set +e
  (cd "$folder/cwd" && "$stress" --build "$build" --plan "$plan" --subtask "$subtask" --candidate "$folder/candidate" \
     --no-sandbox --runs 40 --seed 3 --n 40 --m 100 > out 2> err)
  status=$?
  set -e
  [ $status -eq 1 ] || fail "$subtask: exited $status: $(cat "$folder/cwd/err")"
  # (an input drawn twice runs once, so the 21st run may come after seed 23)
  seed=$(sed -nE "s/^stress: seed ([0-9]+) \(N=.*, subtask $subtask\): .*WRONG ANSWER.*/\1/p" "$folder/cwd/err")
  [ -n "$seed" ] || fail "$subtask: no failing seed: $(cat "$folder/cwd/err")"
  # shellcheck disable=SC2086
  flags=$(flags_of $words)
  tried=0 largest=0
  for input in "$folder"/inputs/*.in; do
    # shellcheck disable=SC2086
    meets "$input" $flags || fail "$subtask: stress ran $input: $(cat "$work/why")"
    tried=$((tried + 1))
  done
  if [ "$(figure n "$folder/cwd/stress-failure-$seed/original.dat")" -gt 2 ]; then
    [ $tried -gt 21 ] || fail "$subtask: shrinking tried no input"
  fi
  for drawn in $(seq 0 19); do
    n=$(figure n "$folder/inputs/$drawn.in")
    if [ "$n" -gt "$largest" ]; then largest=$n; fi
  done
  case $subtask in small) least=12 ;; *) least=35 ;; esac
  [ "$largest" -ge "$least" ] || fail "$subtask: the drawn inputs reach N = $largest only"
  kept=$folder/cwd/stress-failure-$seed/shrunk.dat
  # shellcheck disable=SC2086
  meets "$kept" $flags || fail "$subtask: the shrunk input leaves it: $(cat "$work/why")"
  case $subtask in paired) smallest="2 1" ;; *) smallest="1 0" ;; esac
  [ "$(figure n "$kept") $(figure m "$kept")" = "$smallest" ] ||
    fail "$subtask: shrunk to $(cat "$kept")"
done <<'SUBTASKS'
trees forest
even bipartite connected
paired no_isolated max_marked=2
small max_n=12 max_m=15 connected
full
SUBTASKS

# A candidate right on forests only (it takes any cycle for an odd one):
# it passes every input of the forest subtask, and fails both without a
# subtask and in the bipartite one, where an even cycle with a mark is what
# is left. The plan line names the shrunk input by its absolute path, with
# for= under a subtask.
forests_only=$source/tests/tools/stress_candidates/cycles_as_odd.py
candidate() {  # candidate FOLDER OPTION...: stress --candidate in a new FOLDER; sets status
  mkdir -p "$work/$1"
  set +e
  (cd "$work/$1" && "$stress" --build "$build" --candidate "$forests_only" --runs 60 --seed 1 --n 40 --m 100 \
     "${@:2}" > out 2> err)
  status=$?
  set -e
}
candidate trees --plan "$plan" --subtask trees
[ $status -eq 0 ] || fail "the forest subtask failed a candidate right on forests: $(cat "$work/trees/err")"
grep -q '60/60 runs OK' "$work/trees/err" || fail "no progress line: $(cat "$work/trees/err")"

candidate anywhere
[ $status -eq 1 ] || fail "without a subtask, exited $status: $(cat "$work/anywhere/err")"
seed=$(sed -nE 's/^stress: seed ([0-9]+) .*WRONG ANSWER.*/\1/p' "$work/anywhere/err")
[ -n "$seed" ] || fail "without a subtask: no failing seed: $(cat "$work/anywhere/err")"
grep -qx -A1 "the plan line that makes it a test:" "$work/anywhere/out" || fail "no plan line: $(cat "$work/anywhere/out")"
grep -A1 -x "the plan line that makes it a test:" "$work/anywhere/out" | tail -1 > "$work/line"
printf 'stress-%s file=%s\n' "$seed" "$work/anywhere/stress-failure-$seed/shrunk.dat" | cmp -s - "$work/line" ||
  fail "without a subtask: the plan line is $(cat "$work/line")"

for folder in even even-again; do
  candidate $folder --plan "$plan" --subtask even
  [ $status -eq 1 ] || fail "the bipartite subtask: exited $status: $(cat "$work/$folder/err")"
done
grep -qx "stress-1 file=$work/even/stress-failure-1/shrunk.dat for=even" "$work/even/out" ||
  fail "the bipartite subtask: no plan line with for=even: $(cat "$work/even/out")"
grep -q '^stress: seed 1 (N=40, M=93, path, subtask even): .*WRONG ANSWER (expected 20, got 40)' "$work/even/err" ||
  fail "the bipartite subtask: $(cat "$work/even/err")"
grep -q '^stress: shrinking .*: keeping what still gives WRONG ANSWER inside subtask even$' "$work/even/err" ||
  fail "the bipartite subtask: no shrinking line: $(cat "$work/even/err")"
kept=$work/even/stress-failure-1/shrunk.dat
meets "$kept" --bipartite --connected || fail "the shrunk input leaves the bipartite subtask"
[ "$(figure n "$kept") $(figure m "$kept") $(figure marked "$kept") $(figure forest "$kept")" = "4 4 1 false" ] ||
  fail "the bipartite subtask: shrunk to $(cat "$kept")"
# The same seed, the same inputs and output, byte for byte but the folder's name.
diff <(sed "s#$work/even/##" "$work/even/out") <(sed "s#$work/even-again/##" "$work/even-again/out") ||
  fail "a second run printed otherwise"
cmp "$kept" "$work/even-again/stress-failure-1/shrunk.dat" || fail "a second run shrank otherwise"

# Where every vertex needs a neighbour, no vertex of a pair joined only to
# each other can go alone: whole components go, and a program wrong on odd
# cycles comes back as one component, an odd cycle with at most a path to it.
mkdir "$work/pairs"
set +e
(cd "$work/pairs" && "$stress" --build "$build" --plan "$plan" --subtask paired --runs 20 --seed 1 --n 200 --m 400 \
   --candidate "$source/tests/tools/stress_candidates/odd_cycles.py" > out 2> err)
status=$?
set -e
[ $status -eq 1 ] || fail "odd cycles without isolated vertices: exited $status: $(cat "$work/pairs/err")"
kept=$(echo "$work"/pairs/stress-failure-*/shrunk.dat)
meets "$kept" --no-isolated --max-marked 2 || fail "odd cycles without isolated vertices: $(cat "$work/why")"
[ "$(figure connected "$kept") $(figure m "$kept")" = "true $(figure n "$kept")" ] ||
  fail "odd cycles without isolated vertices: shrunk to $(cat "$kept")"

# Where the plan could not hold the path, no plan line but the reason.
candidate "with space" --plan "$plan" --subtask even
[ $status -eq 1 ] || fail "in a folder with a space: exited $status"
grep -qx "no plan line for it: its path $work/with space/stress-failure-1/shrunk.dat holds white space or '#', which a plan cannot" \
  "$work/with space/out" || fail "in a folder with a space: $(cat "$work/with space/out")"

# solution and tambril inside a subtask agree too.
(cd "$work" && "$stress" --build "$build" --plan "$plan" --subtask paired --runs 30 --seed 9 2>"$work/err") ||
  fail "solution and tambril inside a subtask: $(cat "$work/err")"
grep -q '30/30 runs agree' "$work/err" || fail "no progress line: $(cat "$work/err")"

# A generator that leaves the subtask is caught by the validator's check.
mkdir -p "$work/fake/solution" "$work/fake/tambril" "$work/fake/tools"
for program in solution/solution tambril/tambril tools/input_validator; do
  ln -s "$build/$program" "$work/fake/$program"
done
printf '#!/bin/sh\nprintf "3\\n1 0 0\\n3\\n1 2\\n2 3\\n3 1\\n"\n' > "$work/fake/tools/random_task"
chmod +x "$work/fake/tools/random_task"
set +e
(cd "$work" && "$stress" --build "$work/fake" --plan "$plan" --subtask trees --runs 3 2>"$work/err")
status=$?
set -e
[ $status -eq 1 ] || fail "a generator that leaves the subtask: exited $status"
grep -qx "stress: the generator's input of seed 1 leaves subtask trees: --forest: the edge 3 1 closes a cycle" \
  "$work/err" || fail "a generator that leaves the subtask: $(cat "$work/err")"

# Refusals: status 2, the reason on the first line (the usage line after it), nothing run.
printf 'subtask twice 50 forest\nsubtask twice 50 max_n=3\n' > "$work/twice.plan"
printf 'subtask bad 100 forest=yes\n' > "$work/bad.plan"
printf 'pair path n=2\n' > "$work/none.plan"
while IFS='|' read -r args reason; do
  set +e
  # shellcheck disable=SC2086
  (cd "$work" && "$stress" --build "$build" $args > out 2> err)
  status=$?
  set -e
  [ $status -eq 2 ] || fail "'$args' exited $status"
  [ "$(head -1 "$work/err")" = "stress: $reason" ] || fail "'$args': $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "'$args' wrote $(cat "$work/out")"
done <<CASES
--subtask trees|--subtask needs --plan PLAN, the plan that names it
--plan $plan|--plan is read for --subtask NAME only
--plan $work/nowhere.plan --subtask trees|cannot read plan $work/nowhere.plan: No such file or directory
--plan $plan --subtask forest|$plan names no subtask forest (it names trees, even, paired, small, lonely, full)
--plan $work/none.plan --subtask trees|$work/none.plan names no subtask trees
--plan $work/twice.plan --subtask twice|$work/twice.plan:2: subtask twice is already named on line 1
--plan $work/bad.plan --subtask bad|$work/bad.plan:1: subtask bad: 'forest=yes': forest takes no value
--plan $plan --subtask lonely|subtask lonely (no_isolated max_n=1) leaves no input within --n 30 and --m 60
--plan $plan --subtask paired --m 0|subtask paired (no_isolated max_marked=2) leaves no input within --n 30 and --m 0
CASES

[ -z "$(ls -A "$work/tmp")" ] || fail "temporary files left: $(ls -A "$work/tmp")"
echo "stress subtask checks passed"
