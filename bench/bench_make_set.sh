#!/usr/bin/env bash
# bench_make_set.sh [BUILD_DIR]
#
# Making the shipped plan's whole set (plan/tambril.plan) with tools/make-set,
# against the programs run alone on the same plan. Timed, in turn, round after
# round:
#   make-set --jobs 2            the figure that counts: the whole set on two
#                                cores (target: seconds, not minutes)
#   make-set --jobs 1            one test at a time
#   programs, one at a time      each test's tambril-gen call into a file,
#                                then solution on it in a scratch directory,
#                                one test after the other: the work make-set
#                                cannot avoid, without writing the set
#   programs, two at a time      the same, two tests at a time
# The commands run in turn, round after round ($ROUNDS rounds, default 5), so
# a change in the machine's load touches all alike; prints each command's
# median wall time and the medians of the rounds' ratios. Builds nothing:
# BUILD_DIR (default build) must hold a Release build with gen/tambril-gen.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-5}
plan="$here/../plan/tambril.plan"

for program in solution/solution gen/tambril-gen; do
  if [ ! -x "$build/$program" ]; then
    echo "bench_make_set: $build/$program is missing; build it first" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
sed 's/#.*//' "$plan" | awk 'NF' > "$work/tests"

# One test by the programs alone: the generator's file, solution's run on it.
cat > "$work/one.sh" <<'SCRIPT'
#!/usr/bin/env bash
# one.sh BUILD WORK NAME ARGUMENT...
build=$1 work=$2 name=$3
shift 3
mkdir "$work/alone/$name" && cd "$work/alone/$name" || exit 1
"$build/gen/tambril-gen" "$@" > tambril.dat || exit 1
exec 2> /dev/null   # solution's report on an invalid input, and the shell's note of its abort
"$build/solution/solution"
exit 0   # an invalid input leaves tambril.sol empty; make-set tells them apart
SCRIPT
alone() {  # alone JOBS: every test of the plan by the programs alone
  rm -rf "$work/alone" && mkdir "$work/alone"
  xargs -P "$1" -L 1 bash "$work/one.sh" "$build" "$work" < "$work/tests"
}
make_set() {  # make_set JOBS
  "$here/../tools/make-set" --build "$build" --jobs "$1" "$plan" "$work/set" > /dev/null
}
milliseconds() {  # milliseconds COMMAND...: runs it, prints its wall time
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

names=("make-set --jobs 2" "make-set --jobs 1" "programs, one at a time" "programs, two at a time")
commands=("make_set 2" "make_set 1" "alone 1" "alone 2")
make_set 2   # one untimed round warms the caches and checks that the plan makes a set
alone 2
: > "$work/times"
for round in $(seq "$rounds"); do
  line=""
  for command in "${commands[@]}"; do
    # shellcheck disable=SC2086  # the command and its argument
    line+="$(milliseconds $command) "
  done
  echo "$line" >> "$work/times"
done

tests=$(wc -l < "$work/tests")
valid=$(find "$work/set" -maxdepth 1 -name '*.in' | wc -l)
awk -v rounds="$rounds" -v n="$tests" -v valid="$valid" -v names="$(IFS='|'; echo "${names[*]}")" '
  function median(values, count,    i, j, t) {
    for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
      if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
    return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
  }
  { for (c = 1; c <= NF; c++) { time[c, NR] = $c } }
  END {
    split(names, name, "|")
    printf "make-set on the shipped plan: %d tests (%d valid, %d invalid); medians of %d rounds\n", n, valid, n - valid, rounds
    for (c = 1; c <= 4; c++) {
      for (r = 1; r <= rounds; r++) column[r] = time[c, r]
      printf "  %-26s %8.0f ms  %6.1f ms a test%s\n", name[c], median(column, rounds), median(column, rounds) / n,
             c == 1 ? "   (target: seconds, not minutes)" : ""
    }
    for (r = 1; r <= rounds; r++) ratio[r] = time[2, r] / time[1, r]
    printf "  make-set --jobs 1 / --jobs 2                  %6.2f\n", median(ratio, rounds)
    for (r = 1; r <= rounds; r++) ratio[r] = time[1, r] / time[4, r]
    printf "  make-set --jobs 2 / programs two at a time    %6.2f\n", median(ratio, rounds)
    for (r = 1; r <= rounds; r++) ratio[r] = time[2, r] / time[3, r]
    printf "  make-set --jobs 1 / programs one at a time    %6.2f\n", median(ratio, rounds)
  }' "$work/times"
