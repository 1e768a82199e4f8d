#!/usr/bin/env bash
# bench/bench_floor.sh in a clone without the shared benchmark folder: it must
# say that it falls back to the project's own floor and inputs, and reach both
# figures. The own floor must read numbers as the shared one does.
#   tests/bench/own_yardstick_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "own_yardstick_test: FAIL: $*" >&2; exit 1; }

# Signs directly before digits only, a number longer than 64 bits wraps, no
# line end at the end: -5 + 3 + 7 - 2 + 4 + 10, and 2^64 + 1 counts as 1.
printf -- '-5 3 -x7 --2 +4\r\n10 18446744073709551617' >"$work/numbers"
sum=$("$build/bench/plain_floor" "$work/numbers") || fail "plain_floor failed on a small file"
[ "$sum" = 18 ] || fail "plain_floor sums the small file to '$sum', not 18"

SHARED_BENCH=$work/missing RUNS=1 SEED=3 bash "$source/bench/bench_floor.sh" "$build" >"$work/out" 2>"$work/err" ||
  fail "bench_floor.sh failed: $(cat "$work/err")"
cat "$work/out"
head -n 1 "$work/out" | grep -q "^yardstick: the project's own floor, bench/plain_floor, .*$work/missing holds no floor.c" ||
  fail "the first line does not name the project's own yardstick"
grep -q '^solution on largest_valid ([0-9]* bytes), answer [0-9]' "$work/out" || fail "no answer of solution"
grep -q '^tambril on long_spread ([0-9]* bytes), answer [0-9]' "$work/out" || fail "no answer of tambril"
for program in solution tambril; do
  grep -q "^  $program/floor: [0-9.]* wall clock, [0-9.]* processor time" "$work/out" ||
    fail "no ratio of $program to the floor"
done
echo "own_yardstick_test: passed"
