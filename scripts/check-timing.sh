#!/usr/bin/env bash
# Shows that the tests that touch time (CTest label timing) hold where time is
# short: each run pinned to one core, and each run with its core kept busy by
# loops that this script starts and ends, in the release and the sanitize
# builds; the runs go side by side, each on a core of its own. With --whole,
# the whole suite instead, once pinned and once under load in each build.
# Builds the presets' trees (as scripts/test.sh does) and nothing else.
#
# usage: scripts/check-timing.sh [--whole] [--runs N] [--load N]
#   --runs N   runs of each kind (pinned, loaded) in each build: default 5, with --whole 1
#   --load N   busy loops on a loaded run's core: default 1, which leaves the tests half of it
#
# Each run's line gives its build, kind, core, verdict and time; a failing
# run's log is kept and named. Exit status 1 when a run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

whole=0 runs='' load=1
usage() { echo "usage: scripts/check-timing.sh [--whole] [--runs N] [--load N]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --whole) whole=1 ;;
    --runs | --load)
      if [ $# -lt 2 ] || [[ ! $2 =~ ^[1-9][0-9]*$ ]]; then usage; fi
      if [ "$1" = --runs ]; then runs=$2; else load=$2; fi
      shift ;;
    *) usage ;;
  esac
  shift
done
[ -n "$runs" ] || runs=$((whole ? 1 : 5))
if [ $whole -eq 1 ]; then chosen=() what="the whole suite"; else chosen=(-L timing) what="the timing tests"; fi
presets=(release sanitize)

# The cores this script may use, from its own affinity list (such as 0-3,8).
cores=()
IFS=, read -r -a ranges <<<"$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)"
for range in "${ranges[@]}"; do
  for core in $(seq "${range%-*}" "${range#*-}"); do cores+=("$core"); done
done
# One core is left to the rest of the machine where there are several.
[ ${#cores[@]} -eq 1 ] || cores=("${cores[@]:1}")

bash scripts/install-deps.sh --tests
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" >/dev/null
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/check-timing.XXXXXX")
# Open to all, as /tmp is: some tests run a part as another user.
chmod 755 "$scratch"
keep=0
# Ends what this script started: the runs' process groups and the busy loops,
# each by the id it recorded. CTest's record of the tests' times (which orders
# the next run) is put back as it was before these runs.
cleanup() {
  local file pid
  for file in "$scratch"/*.group "$scratch"/*.load; do
    [ -e "$file" ] || continue
    while read -r pid; do
      if [[ $file = *.group ]]; then kill -TERM -- "-$pid" 2>/dev/null || true; else kill -KILL "$pid" 2>/dev/null || true; fi
    done <"$file"
  done
  for preset in "${presets[@]}"; do
    costs=$(build_dir "$preset")/Testing/Temporary/CTestCostData.txt
    if [ -e "$scratch/$preset.costs" ]; then cp "$scratch/$preset.costs" "$costs"; elif [ -e "$costs" ]; then rm -f "$costs"; fi
  done
  [ $keep -eq 1 ] || rm -rf "$scratch"
}
build_dir() { [ "$1" = release ] && echo build || echo "build-$1"; }

for preset in "${presets[@]}"; do
  costs=$(build_dir "$preset")/Testing/Temporary/CTestCostData.txt
  [ ! -e "$costs" ] || cp "$costs" "$scratch/$preset.costs"
done
trap cleanup EXIT
trap 'exit 130' INT TERM

# run ID PRESET KIND CORE: one run of the chosen tests on CORE, alone (pinned)
# or beside busy loops on the same core (loaded); writes ID.result.
run() {
  local id=$1 preset=$2 kind=$3 core=$4 started status=0 i summary names
  if [ "$kind" = loaded ]; then
    for i in $(seq "$load"); do
      taskset -c "$core" sh -c 'while :; do :; done' &
      echo $! >>"$scratch/$id.load"
    done
  fi
  mkdir -m 1777 "$scratch/$id.tmp"
  started=$(date +%s)
  # A session of its own: the whole run can be ended by its group's id.
  TMPDIR=$scratch/$id.tmp CTEST_PARALLEL_LEVEL=1 setsid taskset -c "$core" \
    ctest --preset "$preset" -j 1 "${chosen[@]}" >"$scratch/$id.log" 2>&1 &
  echo $! >"$scratch/$id.group"
  wait $! || status=$?
  rm -f "$scratch/$id.group"
  if [ -e "$scratch/$id.load" ]; then
    while read -r i; do kill -KILL "$i" 2>/dev/null || true; wait "$i" 2>/dev/null || true; done <"$scratch/$id.load"
    rm -f "$scratch/$id.load"
  fi
  rm -rf "$scratch/$id.tmp"
  summary=$(grep -Eo '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$scratch/$id.log" | tail -n 1) || true
  names=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$scratch/$id.log" | tr '\n' ' ') || true
  printf '%s\n' "$status" "$(($(date +%s) - started))" "${summary:-no summary}" "$names" >"$scratch/$id.result"
}

jobs=()
for preset in "${presets[@]}"; do
  for kind in pinned loaded; do
    for n in $(seq "$runs"); do jobs+=("$preset $kind $n"); done
  done
done
echo "check-timing: $what, ${#jobs[@]} runs ($runs of each kind in each build, $load busy loop(s) on a loaded core), at most ${#cores[@]} side by side on cores ${cores[*]}" >&2

# Each run takes a free core; when none is free, the next waits for a run to end.
started=$(date +%s)
declare -A busy=()    # core -> the pid of the run on it
declare -A held=()    # pid -> its core
declare -A label=()   # pid -> its run's id
next=0 failed=0
finished() {  # finished PID: reports the run and frees its core
  local pid=$1 id=${label[$1]} core=${held[$1]} status='' seconds='' summary='' names=''
  { read -r status; read -r seconds; read -r summary; read -r names; } <"$scratch/$id.result" || true
  if [ "$status" = 0 ]; then
    echo "  ${id//-/ }: passed on core $core in $seconds s ($summary)" >&2
  else
    failed=$((failed + 1))
    keep=1
    echo "  ${id//-/ }: FAILED on core $core in ${seconds:-?} s (${summary:-no summary}): ${names:-see the log}; log: $scratch/$id.log" >&2
  fi
  unset "busy[$core]" "held[$pid]" "label[$pid]"
}
while [ $next -lt ${#jobs[@]} ] || [ ${#busy[@]} -gt 0 ]; do
  free=
  for core in "${cores[@]}"; do [ -n "${busy[$core]:-}" ] || { free=$core; break; }; done
  if [ $next -lt ${#jobs[@]} ] && [ -n "$free" ]; then
    read -r preset kind n <<<"${jobs[$next]}"
    id=$preset-$kind-$n
    run "$id" "$preset" "$kind" "$free" &
    busy[$free]=$!
    held[$!]=$free
    label[$!]=$id
    next=$((next + 1))
    continue
  fi
  wait -n -p done_pid "${busy[@]}" || true
  finished "$done_pid"
done

total=$(($(date +%s) - started))
echo "check-timing: ${#jobs[@]} runs of $what, $((${#jobs[@]} - failed)) passed, $failed failed, in $total s" >&2
[ $failed -eq 0 ]
