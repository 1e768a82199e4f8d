#!/usr/bin/env bash
# bench_judging.sh [BUILD_DIR]
#
# What judging candidates adds to tools/check-tests: 100 inputs of the
# largest size (N = 2000, M = 200000: gen_largest_valid and gen_long_spread,
# seeds 1 to 50 each) and 4 fast candidates in a submissions folder's
# accepted/ (fast_candidate on files, fast_candidate_stdio on standard input
# and output, a copy of solution, and a #! script whose interpreter is
# fast_candidate_stdio). Timed, in turn, round after round:
#   check-tests --jobs J              the set alone
#   check-tests --jobs J --submissions  the set and the candidates
#   candidates, copy and run          for each input and each candidate in
#                                     turn: a scratch folder, the input
#                                     copied into it as tambril.dat, the
#                                     candidate run there on it (files and
#                                     standard input), the folder removed
#   candidates, placed                the candidates one after the other in
#                                     folders that hold the inputs already
#   check-tests --jobs 1 --submissions, bare
#                                     the candidates without the sandbox and
#                                     without a control group
#                                     (--no-sandbox, TAMBRIL_NO_CGROUP=1)
#   one input, with a C++ candidate (bench/fast_candidate.cpp), in the
#   sandbox and bare, and the compiler run by hand on it
# for J = 1 and 2. Judging is the difference of the two check-tests runs;
# its ratio to the candidates placed, one after the other (their own time
# and nothing else), is the figure that counts (target at most 1.6 with
# --jobs 1, like for like; copy and run adds what any harness must do); the
# ratio of judging to bare judging is what the sandbox and the measuring by
# a control group cost (target at most 1.5). Compiling is the difference of
# the one-input runs with and without the C++ candidate. The
# commands run in turn, round after round ($ROUNDS rounds, default 3), so a
# change in the machine's load touches all alike; prints each command's
# median wall time and the medians of the rounds' ratios. Builds nothing:
# BUILD_DIR (default build) must hold a Release build. Exits 1 when
# check-tests does not find the set and the candidates in order.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_setup bench_judging "${1:-build}"
rounds=${ROUNDS:-3}
seeds=50

require_built solution/solution tambril/tambril explain/tambril-explain bench/gen_largest_valid \
  bench/gen_long_spread bench/fast_candidate bench/fast_candidate_stdio
mkdir -p "$work/set" "$work/placed" "$work/submissions/accepted"
for seed in $(seq "$seeds"); do
  "$build/bench/gen_largest_valid" "$seed" > "$work/set/largest-$seed.dat"
  "$build/bench/gen_long_spread" "$seed" > "$work/set/spread-$seed.dat"
done
accepted=$work/submissions/accepted
cp "$build/bench/fast_candidate" "$accepted/files"
cp "$build/bench/fast_candidate_stdio" "$accepted/stdio"
cp "$build/solution/solution" "$accepted/solution"
# A script whose interpreter is the candidate on standard input: the sandbox
# shows a candidate nothing beside its own file but its interpreter.
printf '#!%s\n' "$build/bench/fast_candidate_stdio" > "$accepted/script.sh"
chmod +x "$accepted/script.sh"
for input in "$work"/set/*.dat; do
  name=$(basename "$input" .dat)
  mkdir "$work/placed/$name"
  cp "$input" "$work/placed/$name/tambril.dat"
done

# The candidates alone, one after the other; each reads its input from the
# file or from standard input and answers into tambril.sol or standard output.
cat > "$work/alone.sh" <<'SCRIPT'
#!/usr/bin/env bash
# alone.sh MODE CANDIDATES ITEM...: MODE copy: each ITEM an input, copied into
# a scratch folder that is removed afterwards; placed: each ITEM a folder
# holding tambril.dat.
mode=$1 candidates=$2
shift 2
for item in "$@"; do
  for candidate in "$candidates"/*; do
    if [ "$mode" = copy ]; then
      directory=$(dirname "$candidates")/scratch
      mkdir "$directory" && cp "$item" "$directory/tambril.dat" || exit 1
    else
      directory=$item
    fi
    cd "$directory" || exit 1
    "$candidate" < tambril.dat > answer || exit 1
    if [ "$mode" = copy ]; then cd / && rm -r "$directory" || exit 1; fi
  done
done
SCRIPT
inputs=("$work"/set/*.dat)
placed=("$work"/placed/*)
copy_and_run() { bash "$work/alone.sh" copy "$accepted" "${inputs[@]}"; }
placed_run() { bash "$work/alone.sh" placed "$accepted" "${placed[@]}"; }
check_tests() {  # check_tests JOBS [OPTION...]
  local jobs=$1
  shift
  "$here/../tools/check-tests" --build "$build" --jobs "$jobs" "$@" "$work/set" > "$work/report" 2> /dev/null || {
    echo "bench_judging: check-tests did not find the set and the candidates in order:" >&2
    grep -A3 '^expectations' "$work/report" >&2 || true
    tail -n 1 "$work/report" >&2
    exit 1
  }
}
bare_check_tests() { TAMBRIL_NO_CGROUP=1 check_tests "$@" --no-sandbox; }
# Compiling: a C++ candidate judged on one input, in the sandbox and bare,
# against one input alone and the compiler run by hand.
mkdir "$work/one"
cp "${inputs[0]}" "$work/one/"
source_file=$here/fast_candidate.cpp
compiler=$(command -v c++ || command -v g++)
one_check() {  # one_check [OPTION...]: check-tests --jobs 1 on the one input
  "$here/../tools/check-tests" --build "$build" --jobs 1 "$@" "$work/one" > "$work/one-report" 2> /dev/null ||
    bench_fail "check-tests on one input: $(tail -n 1 "$work/one-report")"
}
compile_by_hand() { "$compiler" -O2 -o "$work/by-hand" "$source_file"; }
names=("check-tests --jobs 1" "check-tests --jobs 1 --submissions" "check-tests --jobs 2"
       "check-tests --jobs 2 --submissions" "candidates, copy and run" "candidates, placed"
       "check-tests --jobs 1 --submissions, bare" "one input" "one input, a C++ candidate"
       "one input, a C++ candidate, bare" "the compiler by hand")
commands=("check_tests 1" "check_tests 1 --submissions $work/submissions" "check_tests 2"
          "check_tests 2 --submissions $work/submissions" copy_and_run placed_run
          "bare_check_tests 1 --submissions $work/submissions" one_check "one_check --candidate $source_file"
          "one_check --no-sandbox --candidate $source_file" compile_by_hand)
check_tests 2 --submissions "$work/submissions"   # one untimed round warms the caches and checks the set
grep -q '^expectations: all 4 met$' "$work/report" || bench_fail "the candidates are not all accepted"
copy_and_run
time_rounds "$rounds" "${commands[@]}" > "$work/times"

awk -v rounds="$rounds" -v n="${#inputs[@]}" -v names="$(IFS='|'; echo "${names[*]}")" "$awk_median"'
  { for (c = 1; c <= NF; c++) { time[c, NR] = $c } }
  END {
    split(names, name, "|")
    printf "judging 4 candidates on %d inputs of the largest size (N = 2000, M = 200000); medians of %d rounds\n", n, rounds
    for (c = 1; c <= 11; c++) {
      for (r = 1; r <= rounds; r++) column[r] = time[c, r]
      printf "  %-40s %8.0f ms", name[c], median(column, rounds)
      if (c == 5 || c == 6) printf "  %6.1f ms a run", median(column, rounds) / (4 * n)
      printf "\n"
    }
    for (j = 1; j <= 2; j++) {
      for (r = 1; r <= rounds; r++) judging[r] = time[2 * j, r] - time[2 * j - 1, r]
      printf "  judging with --jobs %d (the difference) %8.0f ms  %6.1f ms a run\n", j, median(judging, rounds), median(judging, rounds) / (4 * n)
      for (r = 1; r <= rounds; r++) ratio[r] = (time[2 * j, r] - time[2 * j - 1, r]) / time[5, r]
      printf "  judging --jobs %d / copy and run %13.2f\n", j, median(ratio, rounds)
      for (r = 1; r <= rounds; r++) ratio[r] = (time[2 * j, r] - time[2 * j - 1, r]) / time[6, r]
      printf "  judging --jobs %d / placed %19.2f%s\n", j, median(ratio, rounds), j == 1 ? "   (target <= 1.6)" : ""
    }
    for (r = 1; r <= rounds; r++) judging[r] = time[7, r] - time[1, r]
    printf "  bare judging with --jobs 1 %13.0f ms  %6.1f ms a run\n", median(judging, rounds), median(judging, rounds) / (4 * n)
    for (r = 1; r <= rounds; r++) ratio[r] = (time[2, r] - time[1, r]) / (time[7, r] - time[1, r])
    printf "  judging --jobs 1 / bare judging %14.2f   (target <= 1.5)\n", median(ratio, rounds)
    for (r = 1; r <= rounds; r++) judging[r] = time[9, r] - time[8, r]
    printf "  compiling and one run in the sandbox %8.0f ms\n", median(judging, rounds)
    for (r = 1; r <= rounds; r++) ratio[r] = (time[9, r] - time[8, r]) / (time[10, r] - time[8, r])
    printf "  compiling in the sandbox / bare %14.2f\n", median(ratio, rounds)
    for (r = 1; r <= rounds; r++) ratio[r] = (time[9, r] - time[8, r]) / time[11, r]
    printf "  compiling in the sandbox / by hand %11.2f\n", median(ratio, rounds)
  }' "$work/times"
