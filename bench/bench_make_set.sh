#!/usr/bin/env bash
# bench_make_set.sh [BUILD_DIR]
#
# Making the shipped plan's whole set (plan/tambril.plan) with tools/make-set,
# against the programs run alone on the same plan. Timed, in turn, round after
# round:
#   make-set --jobs 2            the figure that counts: the whole set on two
#                                cores (target: seconds, not minutes)
#   make-set --jobs 1            one test at a time
#   programs, one at a time      each test's tambril-gen call into a file,
#                                then solution on it in a scratch directory,
#                                one test after the other: the work make-set
#                                cannot avoid, without writing the set (nor
#                                the validator's figures that the plan's
#                                subtasks take)
#   programs, two at a time      the same, two tests at a time
# The commands run in turn, round after round ($ROUNDS rounds, default 5), so
# a change in the machine's load touches all alike; prints each command's
# median wall time and the medians of the rounds' ratios. Builds nothing:
# BUILD_DIR (default build) must hold a Release build with gen/tambril-gen.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_setup bench_make_set "${1:-build}"
rounds=${ROUNDS:-5}
plan="$here/../plan/tambril.plan"

require_built solution/solution gen/tambril-gen
export TMPDIR="$work"
# The tests' lines as tambril-gen calls: no subtask line, no for=NAME.
sed -e 's/#.*//' -e 's/ for=[^ ]*//g' -e 's/[[:space:]]*$//' "$plan" | awk 'NF && $1 != "subtask"' > "$work/tests"

# One test by the programs alone: the generator's file, solution's run on it.
cat > "$work/one.sh" <<'SCRIPT'
#!/usr/bin/env bash
# one.sh BUILD WORK NAME ARGUMENT...
build=$1 work=$2 name=$3
shift 3
mkdir "$work/alone/$name" && cd "$work/alone/$name" || exit 1
"$build/gen/tambril-gen" "$@" > tambril.dat || exit 1
exec 2> /dev/null   # solution's report on an invalid input, and the shell's note of its abort
"$build/solution/solution"
exit 0   # an invalid input leaves tambril.sol empty; make-set tells them apart
SCRIPT
alone() {  # alone JOBS: every test of the plan by the programs alone
  rm -rf "$work/alone" && mkdir "$work/alone"
  xargs -P "$1" -L 1 bash "$work/one.sh" "$build" "$work" < "$work/tests"
}
make_set() {  # make_set JOBS; its progress kept out of the figures, its errors shown
  "$here/../tools/make-set" --build "$build" --jobs "$1" "$plan" "$work/set" > /dev/null 2> "$work/make-set.err" || {
    cat "$work/make-set.err" >&2
    bench_fail "make-set failed on the shipped plan"
  }
}
names=("make-set --jobs 2" "make-set --jobs 1" "programs, one at a time" "programs, two at a time")
commands=("make_set 2" "make_set 1" "alone 1" "alone 2")
make_set 2   # one untimed round warms the caches and checks that the plan makes a set
alone 2
time_rounds "$rounds" "${commands[@]}" > "$work/times"

tests=$(wc -l < "$work/tests")
valid=$(find "$work/set" -maxdepth 1 -name '*.in' | wc -l)
awk -v rounds="$rounds" -v n="$tests" -v valid="$valid" -v names="$(IFS='|'; echo "${names[*]}")" "$awk_median"'
  { for (c = 1; c <= NF; c++) { time[c, NR] = $c } }
  END {
    split(names, name, "|")
    printf "make-set on the shipped plan: %d tests (%d valid, %d invalid); medians of %d rounds\n", n, valid, n - valid, rounds
    for (c = 1; c <= 4; c++) {
      for (r = 1; r <= rounds; r++) column[r] = time[c, r]
      printf "  %-26s %8.0f ms  %6.1f ms a test%s\n", name[c], median(column, rounds), median(column, rounds) / n,
             c == 1 ? "   (target: seconds, not minutes)" : ""
    }
    for (r = 1; r <= rounds; r++) ratio[r] = time[2, r] / time[1, r]
    printf "  make-set --jobs 1 / --jobs 2                  %6.2f\n", median(ratio, rounds)
    for (r = 1; r <= rounds; r++) ratio[r] = time[1, r] / time[4, r]
    printf "  make-set --jobs 2 / programs two at a time    %6.2f\n", median(ratio, rounds)
    for (r = 1; r <= rounds; r++) ratio[r] = time[2, r] / time[3, r]
    printf "  make-set --jobs 1 / programs one at a time    %6.2f\n", median(ratio, rounds)
  }' "$work/times"
