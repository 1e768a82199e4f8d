#!/usr/bin/env bash
# Makes the project's own set from plan/tambril.plan and checks it whole:
# each input is what its generator call writes again; check-tests --require-all finds its valid
# inputs in order and without a gap; with its invalid inputs every one of
# check-tests' features has an input; and every program in tests/submissions
# gets the verdict its folder names: the right ones pass, each wrong one is
# caught. The verdict matrix and the inputs that catch each wrong solution
# are printed (ctest --verbose shows them).
#   shipped_set_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/shipped-set-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TMPDIR="$work"
plan="$source/plan/tambril.plan"
submissions="$source/tests/submissions"

"$source/tools/make-set" --build "$build" --jobs 2 "$plan" "$work/set" || fail "make-set failed on the shipped plan"

# Every test of the plan is in the set: a valid input with its answer, or an
# invalid one alone in invalid/; either is the bytes its generator call
# writes when it is run again (the set is remade byte for byte).
tests=0
while read -r name arguments; do
  tests=$((tests + 1))
  if [ -f "$work/set/$name.in" ]; then
    input="$work/set/$name.in"
    [ -f "$work/set/$name.ans" ] || fail "$name.in has no answer"
  else
    input="$work/set/invalid/$name.in"
    [ -f "$input" ] && [ ! -e "$work/set/invalid/$name.ans" ] || fail "no input for $name"
  fi
  # shellcheck disable=SC2086 -- the plan's words are the generator's arguments
  "$build/gen/tambril-gen" $arguments | cmp -s - "$input" || fail "$name is not what tambril-gen $arguments writes again"
done < <(sed 's/#.*//' "$plan" | awk 'NF')

# The valid inputs and the submissions, in one run: exit 0 means no problem,
# no gap of a valid feature and every expectation met.
status=0
"$source/tools/check-tests" --build "$build" --jobs 2 --require-all --submissions "$submissions" \
  --json "$work/valid.json" "$work/set" > "$work/valid.txt" 2> "$work/valid.err" || status=$?
sed -n '/ candidates on /,/^expectations:/p' "$work/valid.txt"
[ "$status" -eq 0 ] || fail "check-tests on the valid inputs exited $status: $(cat "$work/valid.txt" "$work/valid.err")"

# The invalid inputs: each one refused by solution (so check-tests counts
# each as a problem, exit 1), and nothing else wrong with them.
status=0
"$source/tools/check-tests" --build "$build" --jobs 2 --json "$work/invalid.json" "$work/set/invalid" \
  > "$work/invalid.txt" 2> "$work/invalid.err" || status=$?
[ "$status" -eq 1 ] || fail "check-tests on the invalid inputs exited $status: $(cat "$work/invalid.txt" "$work/invalid.err")"

python3 - "$work/valid.json" "$work/invalid.json" "$submissions" <<'PY' || fail "see above"
import json, os, sys
valid, invalid = (json.load(open(path)) for path in sys.argv[1:3])
problems = []
for row in invalid["inputs"]:
    if row["solution"]["verdict"] != "rejected":
        problems.append(f"{row['file']} in invalid/ is not refused by solution")
tested = {entry["id"]: entry["tests"] for entry in valid["coverage"]["features"]}
for entry in invalid["coverage"]["features"]:
    tested[entry["id"]] += entry["tests"]
problems += [f"no input has the feature {feature}" for feature, tests in tested.items() if not tests]
if len(tested) != 39:
    problems.append(f"check-tests knows {len(tested)} features, not 39")
# Every program of the submissions folder was judged and met its folder's expectation.
folders = ("accepted", "wrong_answer", "time_limit_exceeded", "run_time_error", "memory_limit_exceeded")
programs = sorted(f"{folder}/{name}" for folder in folders
                  for name in os.listdir(os.path.join(sys.argv[3], folder)))
judged = {candidate["label"]: candidate for candidate in valid["candidates"]}
if sorted(judged) != programs:
    problems.append(f"judged {sorted(judged)}, not {programs}")
for label, candidate in judged.items():
    if candidate["failure"]:
        problems.append(candidate["failure"])
    elif candidate["expectation"] != "accepted" and not candidate["caught_by"]:
        problems.append(f"{label} is not caught")
for problem in problems:
    print("FAIL:", problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "shipped set test passed: $tests tests, every feature covered, every submission as expected"
