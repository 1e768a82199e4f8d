# shellcheck shell=bash disable=SC2034  # sets what the sourcing script uses
# The lines that every benchmark script shares. A script sources it first and
# then names itself and its build directory:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
#   bench_setup bench_NAME "${1:-build}"
#
# which leaves strict mode on, `here` (the bench/ folder), `build` (the build
# directory, absolute) and `work` (a scratch directory, removed at exit).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# bench_setup NAME BUILD_DIR
bench_setup() {
  bench_name=$1
  if [ ! -d "$2" ]; then
    bench_fail "$2 is not a build directory; give a Release build's directory"
  fi
  build=$(cd "$2" && pwd)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# bench_fail MESSAGE: the message under the script's name, and exit status 1.
bench_fail() {
  echo "$bench_name: $*" >&2
  exit 1
}

# require_built PROGRAM...: each a path within the build directory, such as
# solution/solution; a benchmark builds nothing, so one missing ends it.
require_built() {
  local program
  for program in "$@"; do
    [ -x "$build/$program" ] || bench_fail "$build/$program is missing; build it first"
  done
}

# milliseconds COMMAND...: runs it, prints its wall time in milliseconds.
milliseconds() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# time_rounds ROUNDS COMMAND...: each COMMAND (a string, split into its
# words) runs in turn, round after round, so that a change in the machine's
# load touches all alike; prints one line for each round, the commands'
# wall times in milliseconds in their order. A failing command ends it.
time_rounds() {
  local rounds=$1 round command line
  shift
  for ((round = 1; round <= rounds; round++)); do
    line=""
    for command in "$@"; do
      # shellcheck disable=SC2086  # the command and its arguments
      line+="$(milliseconds $command) "
    done
    echo "$line"
  done
}

# An awk function for the figures of time_rounds' lines:
# median(values, count) of values[1..count], which it sorts.
awk_median='
  function median(values, count,    i, j, t) {
    for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
      if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
    return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
  }
'
