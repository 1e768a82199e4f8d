#!/usr/bin/env bash
# Times both programs against the plain read-and-parse loop on the largest
# inputs: solution on maxrand, tambril on wrapworst.
#
# usage: bench/bench_floor.sh [BUILD_DIR]      (default: build)
#
# The yardstick and the inputs come from the shared benchmark folder beside
# the checkout ($SHARED_BENCH, default ../shared/bench) when it is there: its
# floor.c, built here with `cc -O2` in a temporary directory (never copied
# into the project), reads the file in 1 MiB blocks and parses every integer;
# its gen.py writes the inputs maxrand and wrapworst (seed $SEED, default 1).
# Where that folder is missing (a fresh clone, say), the project's own take
# their places: plain_floor, the same loop, and the inputs of the same shapes
# from gen_largest_valid (largest_valid) and gen_long_spread (long_spread).
# The first line says which yardstick the figures are against. Each program
# runs in a directory holding its input, alternating with the floor on the
# same file ($RUNS pairs, default 21, after one untimed run of each). Prints
# the medians, the median of the pairs' ratios program/floor (wall clock, and
# processor time), and the program's peak resident memory, against the
# targets: ratio at most 1.2, peak under 6 MiB for solution and under 2 MiB
# for tambril. Builds nothing in the project: BUILD_DIR must hold a Release
# build with solution, tambril and the benchmark programs.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_setup bench_floor "${1:-build}"
shared=${SHARED_BENCH:-$here/../../shared/bench}
seed=${SEED:-1}
runs=${RUNS:-21}

require_built solution/solution tambril/tambril bench/measure
measure=$build/bench/measure
if [ -f "$shared/floor.c" ] && [ -f "$shared/gen.py" ]; then
  shared=$(cd "$shared" && pwd)
  solution_input=maxrand tambril_input=wrapworst
  echo "yardstick: the shared floor, $shared/floor.c (cc -O2), on inputs from $shared/gen.py"
  cc -O2 -o "$work/floor" "$shared/floor.c"
  mkdir "$work/$solution_input" "$work/$tambril_input"
  python3 "$shared/gen.py" maxrand --seed "$seed" -o "$work/$solution_input/tambril.dat"
  python3 "$shared/gen.py" wrapworst --seed "$seed" -o "$work/$tambril_input/TAMBRIL.DAT"
else
  solution_input=largest_valid tambril_input=long_spread
  require_built bench/plain_floor bench/gen_largest_valid bench/gen_long_spread
  echo "yardstick: the project's own floor, bench/plain_floor, on inputs from bench/gen_largest_valid" \
    "and bench/gen_long_spread ($shared holds no floor.c and gen.py; SHARED_BENCH names the shared folder)"
  cp "$build/bench/plain_floor" "$work/floor"
  mkdir "$work/$solution_input" "$work/$tambril_input"
  "$build/bench/gen_largest_valid" "$seed" >"$work/$solution_input/tambril.dat"
  "$build/bench/gen_long_spread" "$seed" >"$work/$tambril_input/TAMBRIL.DAT"
fi

# One program on one input: its answer, then the paired figures.
compare() {
  local program=$1 input=$2 file=$3 answer_file=$4 peak_target=$5
  local name answer
  name=$(basename "$program")
  cd "$work/$input"
  "$program"
  answer=$(tr -d '\r\n' < "$answer_file")
  read -r time floor_time ratio cpu_ratio peak floor_peak < <("$measure" --pairs "$runs" -- "$program" --vs "$work/floor" "$file")
  awk -v name="$name" -v input="$input" -v answer="$answer" -v size="$(wc -c < "$file")" -v t="$time" \
      -v f="$floor_time" -v r="$ratio" -v c="$cpu_ratio" -v p="$peak" -v fp="$floor_peak" -v pt="$peak_target" '
  BEGIN {
    printf "%s on %s (%d bytes), answer %s\n", name, input, size, answer
    printf "  %-8s median %8.3f ms   peak RSS %6.2f MiB\n", name, t, p / 1024
    printf "  %-8s median %8.3f ms   peak RSS %6.2f MiB\n", "floor", f, fp / 1024
    printf "  %s/floor: %.2f wall clock, %.2f processor time (median of pairs; target: at most 1.2) %s\n",
      name, r, c, r <= 1.2 ? "met" : "MISSED"
    printf "  %s peak RSS: %.2f MiB (target: under %d MiB) %s\n", name, p / 1024, pt, p / 1024 < pt ? "met" : "MISSED"
  }'
}

echo "seed $seed; $runs pairs each, after one untimed run of each"
compare "$build/solution/solution" "$solution_input" tambril.dat tambril.sol 6
compare "$build/tambril/tambril" "$tambril_input" TAMBRIL.DAT TAMBRIL.SOL 2
