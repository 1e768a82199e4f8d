#!/usr/bin/env bash
# bench_shrink.sh [BUILD_DIR]
#
# tools/stress --candidate on the largest input (seed 261346321 with --n 2000
# --m 200000 --shape random draws exactly N = 2000 and M = 200000), for two
# wrong candidates in bench/shrink/, each a C++ source that stress compiles:
#   wrong_on_odd_cycles  wrong where an odd cycle meets a mark: shrinks to a
#                        few vertices
#   crash_on_hub         aborts when a marked vertex has 150 neighbours: the
#                        smallest failing input is a star of 151 vertices,
#                        which only one-at-a-time removals reach
# Prints, for each, the shrunk size, the number of candidate runs and of
# solution runs, and the shrinking's wall time (from stress's summary line),
# and the whole run's time. Their shared right answer (right.cpp) is checked
# first on 100 small inputs. Builds nothing: BUILD_DIR (default build) must
# hold a Release build. Exits 1 when a candidate is not caught.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_setup bench_shrink "${1:-build}"
stress=$here/../tools/stress
require_built solution/solution tambril/tambril explain/tambril-explain
cd "$work"

if ! "$stress" --build "$build" --candidate "$here/shrink/right.cpp" --runs 100 --seed 1 --n 40 --m 200 \
     > /dev/null 2> right.err; then
  echo "bench_shrink: the candidates' shared answer is wrong:" >&2
  tr '\r' '\n' < right.err | tail -n 3 >&2
  exit 1
fi

echo "tools/stress --candidate: shrinking a failing input of N = 2000, M = 200000"
for candidate in wrong_on_odd_cycles crash_on_hub; do
  mkdir "$candidate"
  start=$(date +%s%N)
  status=0
  (cd "$candidate" && "$stress" --build "$build" --candidate "$here/shrink/$candidate.cpp" --runs 1 \
     --seed 261346321 --n 2000 --m 200000 --shape random --timeout 10 > out 2> err) || status=$?
  end=$(date +%s%N)
  summary=$(tr '\r' '\n' < "$candidate/err" | sed -n 's/^stress: shrunk to //p')
  if [ $status -ne 1 ] || [ -z "$summary" ]; then
    echo "bench_shrink: $candidate was not caught and shrunk (status $status):" >&2
    tr '\r' '\n' < "$candidate/err" | tail -n 3 >&2
    exit 1
  fi
  verdict=$(sed -n "s|^$here/shrink/$candidate.cpp: ||p" "$candidate/out")
  printf '  %-20s %s; shrunk to %s; whole run %.1f s\n' "$candidate" "$verdict" "$summary" \
    "$(((end - start) / 1000000))e-3"
done
