#!/usr/bin/env bash
# Times tambril-gen writing the largest inputs (N = 2000, M = 200000) into a
# file against solution reading the same file.
#
# usage: bench/bench_gen.sh [BUILD_DIR]      (default: build)
#
# Builds nothing: BUILD_DIR must hold gen/tambril-gen, solution and measure
# (a Release build). For each call the two programs run in turn $RUNS times
# each (default 21, measure --pairs), so that the load of the machine touches
# both alike; the line shows the median wall-clock times and the medians of
# the pairs' wall-clock and processor-time ratios (target: at most 1, the
# generator as fast as the reader). The generator writes into a file, as a
# set maker has it do, not into /dev/null (measure --stdout).
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_setup bench_gen "${1:-build}"
runs=${RUNS:-21}

require_built gen/tambril-gen solution/solution bench/measure
gen=$build/gen/tambril-gen
solution=$build/solution/solution
measure=$build/bench/measure
cd "$work"

# Where: generated.dat, a file as a set maker writes; /dev/null, the drawing
# and formatting alone, without the kernel's work of making a file's pages.
for case in "m_max seed=1|generated.dat" "m_max seed=1|/dev/null" "n_max m=200000 seed=2|generated.dat"; do
  call=${case%|*} output=${case#*|}
  # shellcheck disable=SC2086 # the call is split into its arguments on purpose
  "$gen" $call > tambril.dat
  # shellcheck disable=SC2086
  read -r g s ratio cpu_ratio _ < <("$measure" --stdout "$output" --pairs "$runs" -- "$gen" $call --vs "$solution")
  if [ "$output" != /dev/null ] && ! cmp -s "$output" tambril.dat; then
    bench_fail "tambril-gen $call wrote another file the second time"
  fi
  awk -v call="$call" -v output="$output" -v runs="$runs" -v g="$g" -v s="$s" -v r="$ratio" -v c="$cpu_ratio" \
      -v bytes="$(wc -c < tambril.dat)" 'BEGIN {
    printf "tambril-gen %s into %s (%d bytes; medians of %d pairs): writing %.3f ms, solution reading %.3f ms; write / read %.2f wall, %.2f CPU (target: at most 1) %s\n",
      call, output, bytes, runs, g, s, r, c, r <= 1 ? "met" : "MISSED"
  }'
done
