#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer, the `fuzz`
# preset) and runs each for a while on a copy of its seed corpus in
# fuzz/corpus/, then prints how many inputs it ran, per second of wall time
# and per second of processor time (what one free core would do). The targets
# run as many at a time as the machine has cores.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
# A finding ends the run with status 1 once the other targets are done; its
# input is kept under build-fuzz/findings/. The seed corpus in the repository
# is never changed.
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
TIMEFORMAT='%3U %3S'

# fuzz_one TARGET: runs one target for the given time; leaves its summary line
# in $work/TARGET.summary, or $work/TARGET.found when it found a failing input.
fuzz_one() {
  local target=$1 runs wall user system
  mkdir "$work/$target"
  cp fuzz/corpus/"$target"/* "$work/$target/"
  if ! { time build-fuzz/fuzz/${target}_fuzz "$work/$target" -max_total_time="$seconds" -timeout=20 \
      -max_len=4096 -artifact_prefix="$PWD/build-fuzz/findings/${target}-" -print_final_stats=1 \
      >"$work/$target.log" 2>&1; } 2>"$work/$target.cpu"; then
    : >"$work/$target.found"
    return 0
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  wall=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$work/$target.log")
  read -r user system <"$work/$target.cpu"
  awk -v t="$target" -v n="${runs:-0}" -v w="${wall:-0}" -v u="$user" -v s="$system" 'BEGIN {
    cpu = u + s
    printf "%s: %d runs in %d s, %.0f/s; %.1f s of processor time, %.0f per processor second\n",
      t, n, w, (w > 0 ? n / w : 0), cpu, (cpu > 0 ? n / cpu : 0)
  }' >"$work/$target.summary"
}

# A fuzzer keeps one core busy: as many targets run at once as there are
# cores, each still for the whole time asked.
at_once=$(nproc)
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$at_once" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "== $target: $seconds s" >&2
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

status=0
for target in "${targets[@]}"; do
  if [ -e "$work/$target.found" ]; then
    tail -n 40 "$work/$target.log" >&2
    echo "fuzz: $target found a failing input (kept under build-fuzz/findings/)" >&2
    status=1
  elif [ -e "$work/$target.summary" ]; then
    cat "$work/$target.summary"
  else
    echo "fuzz: $target did not run to its end" >&2
    status=1
  fi
done
exit $status
