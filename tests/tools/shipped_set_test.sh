#!/usr/bin/env bash
# Makes the project's own set from plan/tambril.plan and checks it whole:
# each input is what its generator call writes again; check-tests
# --require-all finds every input in order (the invalid ones refused) and
# every one of its features covered, and each subtask every feature its
# constraints allow; the latest answer is the latest the
# limits allow, and the solutions that stop after a fixed number of steps
# are caught by it; and every program in tests/submissions gets the verdict
# its folder names: the right ones pass, each wrong one is caught, and each
# partial one scores the points of its own subtask alone, as it and
# submissions.yaml declare. The verdict matrix with the points and the
# inputs that catch each wrong solution are printed (ctest --verbose shows
# them).
#   shipped_set_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/shipped-set-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
report_schema() {  # report_schema REPORT...: each as tools/workbench/report/report.schema.json describes it
  python3 "$source/tests/tools/check_json_schema.py" "$@" || fail "$* not as the report schema describes"
}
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
done < <(sed -e 's/#.*//' -e 's/ for=[^ ]*//g' "$plan" | awk 'NF && $1 != "subtask"')

# The subtasks: every one met, and each with a test at its own largest N
# and its largest M; every valid input in one at least, and recorded in the
# plan's order; and each membership what the validator says with the
# subtask's flags.
python3 - "$work/set" "$build/tools/input_validator" "$source/tools" <<'PY' || fail "see above"
import json, os, subprocess, sys
folder, validator = sys.argv[1], sys.argv[2]
sys.path.insert(0, sys.argv[3])
from workbench.testset.canonical import canonical
record = json.load(open(os.path.join(folder, "subtasks.json")))
order = [line for line in open(os.path.join(folder, ".made-by-make-set")).read().splitlines()[2:]
         if not line.startswith("invalid/")]
problems = []
if [test["input"] for test in record["tests"]] != order:
    problems.append(f"subtasks.json lists {[t['input'] for t in record['tests']]}, not the valid inputs {order}")
if sum(subtask["points"] for subtask in record["subtasks"]) != 100:
    problems.append("the subtasks' points do not sum to 100")
for subtask in record["subtasks"]:
    bounds = dict(word.split("=") for word in subtask["constraints"] if "=" in word)
    n = int(bounds.get("max_n", 2000))
    most = n - 1 if "forest" in subtask["constraints"] else n * n // 4 if "bipartite" in subtask["constraints"] \
        else n * (n - 1) // 2
    m = min(int(bounds.get("max_m", 200000)), most, 200000)
    members = [test for test in record["tests"] if subtask["name"] in test["subtasks"]]
    if not members:
        problems.append(f"subtask {subtask['name']} has no test")
    if not any(test["figures"]["n"] == n and test["figures"]["m"] == m for test in members):
        problems.append(f"subtask {subtask['name']} has no test at N = {n} with M = {m}")
for test in record["tests"]:
    if not test["subtasks"]:
        problems.append(f"{test['input']} is in no subtask")
    data = canonical(open(os.path.join(folder, test["input"]), "rb").read())
    for subtask in record["subtasks"]:
        status = subprocess.run([validator, *subtask["flags"]], input=data, capture_output=True).returncode
        if (status == 42) != (subtask["name"] in test["subtasks"]):
            problems.append(f"{test['input']}: input_validator {' '.join(subtask['flags'])} exits {status}, "
                            f"but subtasks.json has it {'out of' if status == 42 else 'in'} {subtask['name']}")
for problem in problems:
    print("FAIL:", problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

# The whole set and the submissions, in one run: exit 0 means no problem
# (every invalid input refused), no gap of any feature and every
# expectation met.
status=0
"$source/tools/check-tests" --build "$build" --jobs 2 --require-all --submissions "$submissions" \
  --json "$work/set.json" "$work/set" > "$work/set.txt" 2> "$work/set.err" || status=$?
sed -n '/ candidates on /,/^expectations:/p' "$work/set.txt"
[ "$status" -eq 0 ] || fail "check-tests on the set exited $status: $(cat "$work/set.txt" "$work/set.err")"

report_schema "$work/set.json"
grep -Eq '^  score +100/100 +100/100 +10/100 ' "$work/set.txt" ||
  fail "the matrix ends in no score line: $(grep -E '^  (subtask|score) ' "$work/set.txt")"
grep -qx 'subtask gaps: none, every subtask has a test at its largest N and M' "$work/set.txt" ||
  fail "check-tests finds a subtask's gap: $(sed -n '/^subtask gaps/,/^subtasks of/p' "$work/set.txt")"
python3 - "$work/set.json" "$submissions" "$tests" <<'PY' || fail "see above"
import json, os, sys
document = json.load(open(sys.argv[1]))
problems = []
if len(document["inputs"]) != int(sys.argv[3]):
    problems.append(f"check-tests checked {len(document['inputs'])} inputs, not the plan's {sys.argv[3]}")
for row in document["inputs"]:
    if "/invalid/" in row["file"] and row["expected"]["status"] != "refused":
        problems.append(f"{row['file']} in invalid/ is not refused by solution")
tested = {entry["id"]: entry["tests"] for entry in document["coverage"]["features"]}
problems += [f"no input has the feature {feature}" for feature, tests in tested.items() if not tests]
if len(tested) != 40:
    problems.append(f"check-tests knows {len(tested)} features, not 40")
# The latest answer the limits allow, 2N - 4 at N = 2000, in the set; every
# solution that stops after a fixed number of steps is caught by it.
summary = document["summary"]
late = [name for name in summary["latest_answer_files"] if name.endswith("/late-answer.in")]
if summary["latest_answer_at"] != 3996 or not late:
    problems.append(f"the latest answer comes at step {summary['latest_answer_at']} in "
                    f"{summary['latest_answer_files']}, not at 3996 in late-answer.in")
# check-tests reports the six subtasks, each with a test at its largest N and M.
subtasks = document["subtasks"]["subtasks"]
if [s["name"] for s in subtasks] != ["small", "one-mark", "forest", "connected-bipartite", "no-isolated", "full"]:
    problems.append(f"check-tests reports the subtasks {[s['name'] for s in subtasks]}")
problems += [gap for s in subtasks for gap in s["gaps"] + s["feature_gaps"]]
if [(s["max_n"], s["max_m"]) for s in subtasks] != [(100, 4950), (2000, 200000), (2000, 1999),
                                                     (2000, 200000), (2000, 200000), (2000, 200000)]:
    problems.append(f"the subtasks' largest N and M: {[(s['max_n'], s['max_m']) for s in subtasks]}")
# Every program of the submissions folder was judged and met its folder's expectation.
folders = ("accepted", "partially_accepted", "wrong_answer", "time_limit_exceeded", "run_time_error",
           "memory_limit_exceeded")
programs = sorted(f"{folder}/{name}" for folder in folders
                  for name in os.listdir(os.path.join(sys.argv[2], folder)))
judged = {candidate["label"]: candidate for candidate in document["candidates"]}
if sorted(judged) != programs:
    problems.append(f"judged {sorted(judged)}, not {programs}")
for label, candidate in judged.items():
    if candidate["failure"]:
        problems.append(candidate["failure"])
    elif candidate["expectation"] != "accepted" and not candidate["caught_by"]:
        problems.append(f"{label} is not caught")
    if label.startswith("wrong_answer/stops_after_") and not set(late) & set(candidate["caught_by"]):
        problems.append(f"{label} is not caught by late-answer.in")
# The points: every right solution all 100, each partial one its own
# subtask's alone (the minimum over each subtask's tests), whatever the
# machine: the simulation is far under the limit at N <= 100 and far over it
# at N = 2000.
names = [s["name"] for s in subtasks]
own = {"accepted/": None, "partially_accepted/simulate_on_matrix.cpp": "small",
       "partially_accepted/first_mark_only.cpp": "one-mark", "partially_accepted/tree_walks.cpp": "forest",
       "partially_accepted/one_component_two_sides.cpp": "connected-bipartite",
       "partially_accepted/isolated_left_out.cpp": "no-isolated"}
points = {s["name"]: s["points"] for s in subtasks}
for label, candidate in judged.items():
    score = candidate["score"]
    if [entry["name"] for entry in score["subtasks"]] != names or score["max"] != 100:
        problems.append(f"{label} is scored over {[e['name'] for e in score['subtasks']]} of {score['max']}")
    got = {entry["name"]: entry["points"] for entry in score["subtasks"]}
    if label.startswith("accepted/"):
        wanted = points
    elif label in own:
        wanted = {name: points[name] if name == own[label] else 0 for name in names}
    else:
        continue
    if got != wanted or score["points"] != sum(wanted.values()):
        problems.append(f"{label} scores {score['points']} ({got}), not {sum(wanted.values())} ({wanted})")
partial = sorted(label for label in judged if label.startswith("partially_accepted/"))
if partial != sorted(label for label in own if label.startswith("partially_accepted/")):
    problems.append(f"the partial solutions are {partial}")
for problem in problems:
    print("FAIL:", problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
# A subtask's feature gap alone fails --require-all: the set with
# bipartite-unmarked taken out of connected-bipartite, whose only test
# without a mark it is, has every feature still, and that one gap.
cp "$work/set/subtasks.json" "$work/subtasks.json"
python3 - "$work/set/subtasks.json" <<'PY'
import json, sys
record = json.load(open(sys.argv[1]))
for test in record["tests"]:
    if test["input"] == "bipartite-unmarked.in":
        test["subtasks"].remove("connected-bipartite")
json.dump(record, open(sys.argv[1], "w"))
PY
status=0
"$source/tools/check-tests" --build "$build" --jobs 2 --require-all "$work/set" > "$work/gap.txt" 2> /dev/null || status=$?
[ "$status" -eq 1 ] || fail "a subtask's feature gap alone: check-tests --require-all exited $status, not 1"
grep -q '^gaps: none' "$work/gap.txt" &&
  grep -qx 'subtask gaps: none, every subtask has a test at its largest N and M' "$work/gap.txt" &&
  [ "$(grep -e '^    feature gaps: [0-9]' -e '^      subtask ' "$work/gap.txt")" = \
  "    feature gaps: 1 of the 22 features its constraints allow, a failure under --require-all:
      subtask connected-bipartite: no test has a component with edges and no mark" ] ||
  fail "a subtask's feature gap alone: $(grep -e '^gaps' -e 'feature gaps' -e '^      subtask' "$work/gap.txt")"
cp "$work/subtasks.json" "$work/set/subtasks.json"

# A subtask's gap alone fails --require-all: the set with small's tests at
# N = 100 taken out of small has every feature still, and that one gap.
python3 - "$work/set/subtasks.json" <<'PY'
import json, sys
record = json.load(open(sys.argv[1]))
for test in record["tests"]:
    if test["figures"]["n"] == 100:
        test["subtasks"].remove("small")
json.dump(record, open(sys.argv[1], "w"))
PY
status=0
"$source/tools/check-tests" --build "$build" --jobs 2 --require-all "$work/set" > "$work/gap.txt" 2> /dev/null || status=$?
[ "$status" -eq 1 ] || fail "a subtask's gap alone: check-tests --require-all exited $status, not 1"
grep -q '^gaps: none' "$work/gap.txt" && [ "$(sed -n '/^subtask gaps/,/^subtasks of/p' "$work/gap.txt")" = \
  "subtask gaps, a failure under --require-all:
  subtask small has no test at N = 100
  subtask small has no test at M = 4950
subtasks of each input:" ] || fail "a subtask's gap alone: $(sed -n '/^gaps/p;/^subtask gaps/,/^subtasks of/p' "$work/gap.txt")"

echo "shipped set test passed: $tests tests, every feature covered, every submission as expected"
