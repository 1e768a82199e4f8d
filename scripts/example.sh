#!/usr/bin/env bash
# Builds both programs and runs each on the bundled example, printing answers,
# then lets tambril-explain say why they answer so.
set -euo pipefail
cd "$(dirname "$0")/.."

# Only what building and running the programs needs; scripts/test.sh installs
# what the tests need besides. So a build directory made here leaves the tests
# out (they need GoogleTest); one that exists already is kept as it is.
bash scripts/install-deps.sh
testing=()
[ -f build/CMakeCache.txt ] || testing=(-DBUILD_TESTING=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${testing[@]}" >/dev/null
cmake --build build --target solution tambril tambril-explain -j "$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each program writes its own spelling of the output file's name; solution
# ends its line with CR LF, tambril writes the digits alone.
for run in solution:tambril.sol tambril:TAMBRIL.SOL; do
  program=${run%%:*} output=${run#*:}
  mkdir "$work/$program"
  cp example/tambril.dat "$work/$program/"
  (cd "$work/$program" && "$OLDPWD/build/$program/$program")
  printf '%-8s answer: %s\n' "$program" "$(tr -d '\r\n' < "$work/$program/$output")"
done

echo
build/explain/tambril-explain example/tambril.dat
