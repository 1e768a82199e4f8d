#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer, the `fuzz`
# preset) and runs each for a while on a copy of its seed corpus in
# fuzz/corpus/, then prints how many inputs it ran, per second of wall time
# and per second of processor time (what one free core would do).
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
# A finding stops the run with status 1; its input is kept under
# build-fuzz/findings/. The seed corpus in the repository is never changed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] && [ "$seconds" -le 86400 ] ||
  { echo "fuzz: SECONDS_PER_TARGET must be a whole number from 1 to 86400" >&2; exit 2; }

targets=(solution_reader tambril_reading solution_program tambril_program)
bash scripts/install-deps.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/findings
status=0
TIMEFORMAT='%3U %3S'
for target in "${targets[@]}"; do
  mkdir "$work/$target"
  cp fuzz/corpus/"$target"/* "$work/$target/"
  echo "== $target: $seconds s" >&2
  if ! { time build-fuzz/fuzz/${target}_fuzz "$work/$target" -max_total_time="$seconds" -timeout=20 \
      -max_len=4096 -artifact_prefix="$PWD/build-fuzz/findings/${target}-" -print_final_stats=1 \
      >"$work/$target.log" 2>&1; } 2>"$work/$target.cpu"; then
    tail -n 40 "$work/$target.log" >&2
    echo "fuzz: $target found a failing input (kept under build-fuzz/findings/)" >&2
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  wall=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$work/$target.log")
  read -r user system <"$work/$target.cpu"
  awk -v t="$target" -v n="${runs:-0}" -v w="${wall:-0}" -v u="$user" -v s="$system" 'BEGIN {
    cpu = u + s
    printf "%s: %d runs in %d s, %.0f/s; %.1f s of processor time, %.0f per processor second\n",
      t, n, w, (w > 0 ? n / w : 0), cpu, (cpu > 0 ? n / cpu : 0)
  }'
done
exit $status
