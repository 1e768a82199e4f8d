#!/usr/bin/env bash
# Builds everything and runs every test: once optimised, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --tests
jobs=$(nproc)

# The presets (CMakePresets.json): release in build/, sanitize in build-sanitize/.
for preset in release sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  # CTest starts the tests that took longest last time first, so that no long
  # test runs alone at the end; a sanitized tree with no times of its own
  # (a fresh clone, as in CI) borrows the optimised run's, which has just
  # run the same tests.
  costs=Testing/Temporary/CTestCostData.txt
  if [ "$preset" = sanitize ] && [ ! -e "build-sanitize/$costs" ] && [ -e "build/$costs" ]; then
    mkdir -p "build-sanitize/${costs%/*}"
    cp "build/$costs" "build-sanitize/$costs"
  fi
  ctest --preset "$preset" -j "$jobs"
done
