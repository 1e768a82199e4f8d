#!/usr/bin/env bash
# bench_tambril.sh [BUILD_DIR]
#
# tambril on a largest input whose marks keep spreading for about 1200 steps
# (gen_long_spread, seed 1), so that the literal loop runs until its step
# counter wraps. Runs tambril and the floor program (read_floor: reading and
# parsing alone) several times each with `measure`, and the literal reference
# once (it takes tens of seconds). Prints the medians, the ratios
# tambril/floor (target at most 2) and literal/tambril (target at least 1000),
# tambril's peak resident memory (target under 8 MiB), and whether tambril
# and the literal loop gave the same answer. Builds nothing: BUILD_DIR
# (default build) must hold a Release build. Exits 1 when the answers differ.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_setup bench_tambril "${1:-build}"
runs=11
seed=1

require_built tambril/tambril bench/measure bench/read_floor bench/literal_tambril bench/gen_long_spread
cd "$work"

"$build/bench/gen_long_spread" "$seed" > TAMBRIL.DAT
size_kib=$(( $(wc -c < TAMBRIL.DAT) / 1024 ))

read -r tambril_ms tambril_kib < <("$build/bench/measure" "$runs" -- "$build/tambril/tambril")
read -r floor_ms floor_kib < <("$build/bench/measure" "$runs" -- "$build/bench/read_floor" TAMBRIL.DAT)
tambril_answer=$(cat TAMBRIL.SOL)

start=$(date +%s%N)
literal_answer=$("$build/bench/literal_tambril" TAMBRIL.DAT 2> literal.err)
literal_ms=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')

awk -v seed="$seed" -v size="$size_kib" -v runs="$runs" \
    -v t="$tambril_ms" -v tk="$tambril_kib" -v f="$floor_ms" -v fk="$floor_kib" -v l="$literal_ms" \
    -v literal_note="$(cat literal.err)" 'BEGIN {
  printf "tambril on gen_long_spread %s (N = 2000, M = 200000, %d KiB); medians of %d runs\n", seed, size, runs
  printf "  literal loop: %s\n", literal_note
  printf "  %-16s %12.3f ms   peak RSS %6.2f MiB\n", "tambril", t, tk / 1024
  printf "  %-16s %12.3f ms   peak RSS %6.2f MiB\n", "read_floor", f, fk / 1024
  printf "  %-16s %12.3f ms   (one run)\n", "literal_tambril", l
  printf "  tambril / floor     %10.2f   (target <= 2)\n", t / f
  printf "  literal / tambril   %10.0f   (target >= 1000)\n", l / t
  printf "  tambril peak RSS    %10.2f MiB (target < 8)\n", tk / 1024
}'

if [[ "$tambril_answer" == "$literal_answer" ]]; then
  echo "  answers agree: $tambril_answer"
else
  echo "  answers DIFFER: tambril $tambril_answer, literal $literal_answer"
  exit 1
fi
