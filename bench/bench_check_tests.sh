#!/usr/bin/env bash
# bench_check_tests.sh [BUILD_DIR]
#
# tools/check-tests --jobs 2 on 100 inputs of the largest size (N = 2000,
# M = 200000: gen_largest_valid and gen_long_spread, seeds 1 to 50 each),
# against the programs run alone on the same inputs:
#   solvers, copy and run     for each input in turn: a scratch directory,
#                             the input copied into it as tambril.dat,
#                             solution then tambril run there, the directory
#                             removed (the figure that counts: target at
#                             most 1.5)
#   solvers, one at a time    solution then tambril in directories that hold
#                             the inputs already (placed untimed), one input
#                             after the other: the programs and nothing else
#   solvers, two at a time    the same, two inputs at a time
#   all three, two at a time  solution, tambril and tambril-explain, two
#                             inputs at a time: the work check-tests cannot
#                             avoid, so the ratio to it is check-tests' own
#                             overhead
# The commands run in turn, round after round ($ROUNDS rounds, default 5),
# so that a change in the machine's load touches all alike; prints each
# command's median wall time and the median of the rounds' ratios. Builds
# nothing: BUILD_DIR (default build) must hold a Release build. Exits 1 when
# check-tests does not find the set in order.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_setup bench_check_tests "${1:-build}"
rounds=${ROUNDS:-5}
seeds=50

require_built solution/solution tambril/tambril explain/tambril-explain bench/gen_largest_valid bench/gen_long_spread
mkdir "$work/set" "$work/alone"
for seed in $(seq "$seeds"); do
  "$build/bench/gen_largest_valid" "$seed" > "$work/set/largest-$seed.dat"
  "$build/bench/gen_long_spread" "$seed" > "$work/set/spread-$seed.dat"
done
for input in "$work"/set/*.dat; do
  name=$(basename "$input" .dat)
  mkdir "$work/alone/$name"
  cp "$input" "$work/alone/$name/tambril.dat"
done

# The programs alone: every other directory, from the first or the second.
cat > "$work/alone.sh" <<'SCRIPT'
#!/usr/bin/env bash
# alone.sh BUILD START STEP MODE ITEM...: the programs on ITEM START, START+STEP, ...
# MODE placed: each ITEM a directory holding tambril.dat; explain: the same,
# and the explainer too; copy: each ITEM an input, copied into a scratch
# directory that is removed afterwards.
build=$1 start=$2 step=$3 mode=$4
shift 4
items=("$@")
for ((i = start; i < ${#items[@]}; i += step)); do
  if [ "$mode" = copy ]; then
    directory=${items[i]%/*}/../scratch
    mkdir "$directory" && cp "${items[i]}" "$directory/tambril.dat" || exit 1
  else
    directory=${items[i]}
  fi
  cd "$directory" || exit 1
  "$build/solution/solution" || exit 1
  "$build/tambril/tambril" || exit 1
  if [ "$mode" = explain ]; then "$build/explain/tambril-explain" --json tambril.dat > /dev/null || exit 1; fi
  if [ "$mode" = copy ]; then cd / && rm -r "$directory" || exit 1; fi
done
SCRIPT
dirs=("$work"/alone/*)
inputs=("$work"/set/*.dat)
copy_and_run() { bash "$work/alone.sh" "$build" 0 1 copy "${inputs[@]}"; }
one_at_a_time() { bash "$work/alone.sh" "$build" 0 1 placed "${dirs[@]}"; }
two_at_a_time() {
  local mode=$1
  bash "$work/alone.sh" "$build" 0 2 "$mode" "${dirs[@]}" &
  local first=$!
  bash "$work/alone.sh" "$build" 1 2 "$mode" "${dirs[@]}" || return 1
  wait "$first"
}
check_tests() {
  "$here/../tools/check-tests" --build "$build" --jobs 2 "$work/set" > "$work/report" 2> /dev/null || {
    echo "bench_check_tests: check-tests did not find the set in order:" >&2
    tail -n 1 "$work/report" >&2
    exit 1
  }
}
names=("check-tests --jobs 2" "solvers, copy and run" "solvers, one at a time" "solvers, two at a time"
       "all three, two at a time")
commands=(check_tests copy_and_run one_at_a_time "two_at_a_time placed" "two_at_a_time explain")
check_tests   # one untimed round warms the caches
copy_and_run && two_at_a_time explain
time_rounds "$rounds" "${commands[@]}" > "$work/times"

awk -v rounds="$rounds" -v n="$(ls "$work/set" | wc -l)" \
    -v names="$(IFS='|'; echo "${names[*]}")" "$awk_median"'
  { for (c = 1; c <= NF; c++) { time[c, NR] = $c } }
  END {
    split(names, name, "|")
    printf "check-tests on %d inputs of the largest size (N = 2000, M = 200000); medians of %d rounds\n", n, rounds
    for (c = 1; c <= 5; c++) {
      for (r = 1; r <= rounds; r++) column[r] = time[c, r]
      printf "  %-26s %8.0f ms  %6.1f ms an input\n", name[c], median(column, rounds), median(column, rounds) / n
    }
    for (c = 2; c <= 5; c++) {
      for (r = 1; r <= rounds; r++) ratio[r] = time[1, r] / time[c, r]
      printf "  check-tests / %-24s %6.2f%s\n", name[c], median(ratio, rounds), c == 2 ? "   (target <= 1.5)" : ""
    }
  }' "$work/times"
