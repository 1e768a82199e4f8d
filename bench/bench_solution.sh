#!/usr/bin/env bash
# Times the validating solver against the read floor on the largest valid input.
#
# usage: bench/bench_solution.sh [BUILD_DIR]      (default: build)
#
# Builds nothing: BUILD_DIR must hold solution, measure, read_floor and
# gen_largest_valid (a Release build). Generates the input (seed $SEED,
# default 1) in a temporary directory, then runs the two programs there in
# alternating rounds ($ROUNDS rounds, default 5, of $RUNS runs each, default
# 11), so that a change in the machine's load touches both alike. Prints the
# median of the rounds' median times of each program, their ratio, and the
# peak resident memory of each; the targets are a ratio within 2 and a peak
# under 8 MiB for solution.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_setup bench_solution "${1:-build}"
seed=${SEED:-1}
rounds=${ROUNDS:-5}
runs=${RUNS:-11}

require_built solution/solution bench/read_floor bench/measure bench/gen_largest_valid
solution=$build/solution/solution
floor=$build/bench/read_floor
measure=$build/bench/measure
generate=$build/bench/gen_largest_valid
cd "$work"
"$generate" "$seed" > tambril.dat

"$solution"
answer=$(tr -d '\r\n' < tambril.sol)
[ -n "$answer" ] || bench_fail "solution wrote no answer"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

solution_times=()
floor_times=()
solution_peak=0
floor_peak=0
for ((round = 1; round <= rounds; round++)); do
  read -r time peak < <("$measure" "$runs" -- "$floor")
  floor_times+=("$time")
  ((peak > floor_peak)) && floor_peak=$peak
  read -r time peak < <("$measure" "$runs" -- "$solution")
  solution_times+=("$time")
  ((peak > solution_peak)) && solution_peak=$peak
done

solution_ms=$(printf '%s\n' "${solution_times[@]}" | median)
floor_ms=$(printf '%s\n' "${floor_times[@]}" | median)

awk -v s="$solution_ms" -v f="$floor_ms" -v sp="$solution_peak" -v fp="$floor_peak" \
    -v size="$(wc -c < tambril.dat)" -v seed="$seed" -v rounds="$rounds" -v runs="$runs" -v answer="$answer" '
BEGIN {
  ratio = s / f
  spm = sp / 1024
  printf "input: largest valid, N=2000 M=200000, seed %s, %d bytes; answer %s\n", seed, size, answer
  printf "runs: %d alternating rounds of %d runs each, medians of the round medians\n", rounds, runs
  printf "solution     median %8.3f ms   peak RSS %6.2f MiB\n", s, spm
  printf "read_floor   median %8.3f ms   peak RSS %6.2f MiB\n", f, fp / 1024
  printf "time ratio solution/floor: %.2f (target: at most 2) %s\n", ratio, ratio <= 2 ? "met" : "MISSED"
  printf "solution peak RSS: %.2f MiB (target: under 8 MiB) %s\n", spm, spm < 8 ? "met" : "MISSED"
}'
