#!/usr/bin/env bash
# Checks tools/stress: agreement on real builds, the kept input on a
# disagreement, clear refusals of bad arguments, no temporary files left.
#   stress_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
stress="$source/tools/stress"
work=$(mktemp -d "${TMPDIR:-/tmp}/stress-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$work/tmp" "$work/cwd"
export TMPDIR="$work/tmp"
cd "$work/cwd"

# The real programs agree on every shape, small and larger.
"$stress" --build "$build" --runs 60 --seed 11 --n 12 --m 30 2>"$work/err" || fail "small runs: $(cat "$work/err")"
grep -q '60/60 runs agree' "$work/err" || fail "no progress line: $(cat "$work/err")"
"$stress" --build "$build" --runs 6 --seed 5 --n 400 --m 3000 --shape path 2>"$work/err" || fail "path runs: $(cat "$work/err")"

# A tambril that answers wrongly is caught, and its input kept.
mkdir -p "$work/fake/solution" "$work/fake/tambril" "$work/fake/tools"
ln -s "$build/solution/solution" "$work/fake/solution/solution"
ln -s "$build/tools/random_task" "$work/fake/tools/random_task"
printf '#!/bin/sh\nprintf 999 > TAMBRIL.SOL\n' > "$work/fake/tambril/tambril"
chmod +x "$work/fake/tambril/tambril"
if "$stress" --build "$work/fake" --runs 5 --seed 3 2>"$work/err"; then fail "a wrong answer passed"; fi
grep -q 'tambril answers 999' "$work/err" || fail "no disagreement message: $(cat "$work/err")"
[ -s stress-failure-3/tambril.dat ] || fail "the failing input was not kept"

# Bad arguments are refused with status 2 and a reason.
for args in "--runs 0" "--runs x" "--n 2001" "--shape ring" "--bogus 1" "--seed" "--build $work/nowhere"; do
  set +e
  # shellcheck disable=SC2086
  "$stress" $args 2>"$work/err"
  status=$?
  set -e
  [ $status -eq 2 ] || fail "'$args' exited $status"
  grep -q '^stress: ' "$work/err" || fail "'$args' gave no reason"
done

[ -z "$(ls -A "$work/tmp")" ] || fail "temporary files left: $(ls -A "$work/tmp")"
echo "stress tool checks passed"
