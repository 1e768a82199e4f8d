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
for args in "--runs 0" "--runs x" "--n 2001" "--shape ring" "--bogus 1" "--seed" "--build $work/nowhere" \
            "--timeout 0" "--time-limit 0" "--memory-limit 3" "--memory-limit 1.5" "--candidate"; do
  set +e
  # shellcheck disable=SC2086
  "$stress" $args 2>"$work/err"
  status=$?
  set -e
  [ $status -eq 2 ] || fail "'$args' exited $status"
  grep -q '^stress: ' "$work/err" || fail "'$args' gave no reason"
done

# --candidate: a program wrong on odd cycles (answers on standard output), one
# that aborts when a marked vertex has three neighbours (C++, writes
# tambril.sol) and one that hangs when two marked vertices are neighbours.
# Each failure is found and shrunk from a larger input to a handful of
# vertices, both inputs kept, the shrunk one explained. What is left is what
# the program needs to fail: one mark and an odd cycle, or an odd cycle with a
# path to a mark (as many edges as vertices); a marked vertex with three
# neighbours; two marked neighbours.
fixtures=$source/tests/tools/stress_candidates
shape_of() {  # shape_of FILE: "N M MARKED" of a task file in the canonical layout
  awk 'NR == 1 { n = $1 } NR == 2 { for (i = 1; i <= NF; i++) marked += $i } NR == 3 { m = $1 }
       END { print n, m, marked + 0 }' "$1"
}
candidate() {  # candidate FOLDER PROGRAM OPTION...: stress --candidate run in a new FOLDER; sets status
  mkdir "$work/$1"
  set +e
  (cd "$work/$1" && "$stress" --build "$build" --candidate "$2" "${@:3}" > out 2> err)
  status=$?
  set -e
}
# A run that passes must never reach the time limit, even on a busy machine:
# only the hanging program gets a short one.
while IFS=";" read -r folder program verdict shrunk limit; do
  candidate "$folder" "$fixtures/$program" --runs 100 --seed 1 --n 40 --m 100 --time-limit "$limit"
  run=$work/$folder
  [ $status -eq 1 ] || fail "$program: exited $status: $(cat "$run/err")"
  kept=$(cd "$run" && echo stress-failure-*)
  [ -f "$run/$kept/original.dat" ] && [ -f "$run/$kept/shrunk.dat" ] || fail "$program: inputs not kept: $(ls -R "$run")"
  [ "$(ls "$run")" = "$(printf 'err\nout\n%s' "$kept")" ] || fail "$program: other files in the user's folder: $(ls "$run")"
  read -r n m marked <<<"$(shape_of "$run/$kept/original.dat")"
  [ "$n" -ge 10 ] || fail "$program: the failing input is already small ($n vertices), so shrinking proves nothing"
  read -r n m marked <<<"$(shape_of "$run/$kept/shrunk.dat")"
  grep -Eqx -- "$shrunk" <<<"$n $m $marked" || fail "$program: shrunk to N=$n, M=$m, $marked marked, not $shrunk"
  grep -q "^stress: shrunk to N=$n, M=$m, $marked marked in [0-9]* candidate runs" "$run/err" \
    || fail "$program: no shrinking summary: $(cat "$run/err")"
  grep -qx "$fixtures/$program: $verdict" "$run/out" || fail "$program: not '$verdict': $(cat "$run/out")"
  diff <(sed -n "2,$((m + 4))p" "$run/out") "$run/$kept/shrunk.dat" >/dev/null || fail "$program: the shrunk input is not shown"
  grep -qx "solution answers [0-9]*" "$run/out" || fail "$program: no right answer: $(cat "$run/out")"
  grep -q "^answer: " "$run/out" || fail "$program: tambril-explain's account is missing: $(cat "$run/out")"
done <<'CASES'
odd;odd_cycles.py;WRONG ANSWER (expected [0-9]*, got [0-9]*);([3-9]) \1 1;20
crash;crash_on_marked_hub.cpp;RUN-TIME ERROR (signal 6 (SIGABRT));4 3 1;20
hang;hang_on_marked_pair.py;TIME LIMIT (\(CPU time over 1 s\|still running after 4 s of wall time\));2 1 2;1
CASES

# The same seed gives the same inputs and the same shrunk one, byte for byte.
candidate odd-again "$fixtures/odd_cycles.py" --runs 100 --seed 1 --n 40 --m 100 --time-limit 20
# (but the folder's own path, which the plan line of the shrunk input holds)
without_folder() { sed "s#$(cd "$work/$1" && pwd -P)/#FOLDER/#" "$work/$1/out"; }
cmp -s <(without_folder odd) <(without_folder odd-again) || fail "a second run printed otherwise"
for file in original.dat shrunk.dat; do
  cmp "$work"/odd/stress-failure-*/$file "$work"/odd-again/stress-failure-*/$file || fail "$file differs between runs"
done

# A program that passes every run: status 0.
# The program it starts lies beside it: the sandbox's private /tmp shows a
# candidate only its own folder there, and the build may be under /tmp.
cp "$build/solution/solution" "$work/solution"
cp "$work/solution" "$work/right.bin"   # writes tambril.sol; a program of its own, as the sandbox shows only it
candidate right "$work/right.bin" --runs 15 --seed 7
[ $status -eq 0 ] || fail "a right program failed: $(cat "$work/right/err" "$work/right/out")"
grep -q '15/15 runs OK' "$work/right/err" || fail "no progress line: $(cat "$work/right/err")"

# Bad candidates are refused with status 2 and the reason, before any run.
printf 'not a program\n' > "$work/plain.txt"
printf 'int main() { return undeclared; }\n' > "$work/broken.cpp"
for bad in "$work/none:no such program" "$work/plain.txt:cannot be run" "$work/broken.cpp:does not compile" \
           "$work:is a folder"; do
  candidate "bad-$(basename "${bad%%:*}")" "${bad%%:*}" --runs 5
  [ $status -eq 2 ] || fail "candidate ${bad%%:*} exited $status"
  grep -q "^stress: .*${bad#*:}" "$work/bad-$(basename "${bad%%:*}")/err" || fail "${bad%%:*}: $(cat "$work/bad-$(basename "${bad%%:*}")/err")"
  [ "$(ls "$work/bad-$(basename "${bad%%:*}")")" = "$(printf 'err\nout')" ] || fail "${bad%%:*}: something ran"
done
grep -q "undeclared" "$work/bad-broken.cpp/err" || fail "no compiler text: $(cat "$work/bad-broken.cpp/err")"

[ -z "$(ls -A "$work/tmp")" ] || fail "temporary files left: $(ls -A "$work/tmp")"
echo "stress tool checks passed"
