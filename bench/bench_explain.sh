#!/usr/bin/env bash
# Times tambril-explain against the two programs whose answers it explains,
# on the largest valid input and on the largest one whose marks spread until
# tambril's step counter wraps.
#
# usage: bench/bench_explain.sh [BUILD_DIR]      (default: build)
#
# Builds nothing: BUILD_DIR must hold explain/tambril-explain, solution,
# tambril, measure, gen_largest_valid and gen_long_spread (a Release build).
# For each input (seed $SEED, default 1) the three programs run $RUNS times
# each (default 21) in one directory holding the file under both names; the
# line shows the median wall-clock times and the ratio of tambril-explain to
# the two solvers together, which a test-set check pays on top of running
# them (target: at most 0.5, so that running all three stays within 1.5 times
# the solvers alone).
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_setup bench_explain "${1:-build}"
seed=${SEED:-1}
runs=${RUNS:-21}

require_built explain/tambril-explain solution/solution tambril/tambril bench/measure bench/gen_largest_valid \
  bench/gen_long_spread
explain=$build/explain/tambril-explain
solution=$build/solution/solution
tambril=$build/tambril/tambril
measure=$build/bench/measure
cd "$work"

time_of() { "$measure" "$runs" -- "$@" | cut -d' ' -f1; }

for generator in gen_largest_valid gen_long_spread; do
  rm -f tambril.dat TAMBRIL.DAT tambril.sol TAMBRIL.SOL
  "$build/bench/$generator" "$seed" > tambril.dat
  ln tambril.dat TAMBRIL.DAT
  "$explain" tambril.dat > /dev/null || bench_fail "tambril-explain failed on $generator"
  e=$(time_of "$explain" tambril.dat)
  s=$(time_of "$solution")
  t=$(time_of "$tambril")
  awk -v g="$generator" -v seed="$seed" -v e="$e" -v s="$s" -v t="$t" -v runs="$runs" 'BEGIN {
    ratio = e / (s + t)
    printf "%s %s (medians of %d runs): tambril-explain %.3f ms, solution %.3f ms, tambril %.3f ms; explain / both %.2f (target: at most 0.5) %s\n",
      g, seed, runs, e, s, t, ratio, ratio <= 0.5 ? "met" : "MISSED"
  }'
done
