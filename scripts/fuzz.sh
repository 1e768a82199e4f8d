#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer) and runs each
# for a while on a copy of its seed corpus in fuzz/corpus/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
# A finding stops the run with status 1; its input is kept under
# build-fuzz/findings/. The seed corpus in the repository is never changed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] && [ "$seconds" -le 86400 ] ||
  { echo "fuzz: SECONDS_PER_TARGET must be a whole number from 1 to 86400" >&2; exit 2; }

bash scripts/install-deps.sh clang libclang-rt-14-dev
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFUZZ=ON -DSANITIZE=ON -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target \
  solution_reader_fuzz tambril_reading_fuzz solution_program_fuzz tambril_program_fuzz >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/findings
status=0
for target in solution_reader tambril_reading solution_program tambril_program; do
  mkdir "$work/$target"
  cp fuzz/corpus/"$target"/* "$work/$target/"
  echo "== $target: $seconds s" >&2
  if ! build-fuzz/fuzz/${target}_fuzz "$work/$target" -max_total_time="$seconds" -timeout=20 \
      -max_len=4096 -artifact_prefix="$PWD/build-fuzz/findings/${target}-" -print_final_stats=1 \
      >"$work/$target.log" 2>&1; then
    tail -n 40 "$work/$target.log" >&2
    echo "fuzz: $target found a failing input (kept under build-fuzz/findings/)" >&2
    status=1
    continue
  fi
  grep -E '^(Done|stat::number_of_executed_units|#[0-9]+ +DONE)' "$work/$target.log" | sed "s/^/$target: /" || true
done
exit $status
