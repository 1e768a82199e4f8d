#!/usr/bin/env bash
# Checks the sandbox and the limits of candidate runs end to end, through
# check-tests' --json. Each guarantee of the sandbox is shown failing without
# it (--no-sandbox) and holding with it: a candidate that writes beside the
# set, one that connects to a port this test listens on (127.0.0.1), one that
# leaves its session with setsid and leaves a mark a second later (run
# without a control group, whose end of the run would also end it), and, run
# by root, one that looks for capabilities. One run leaves nothing for the
# next in the same sandbox: no file in /tmp, no System V IPC object, no
# process, not even after it was killed at a limit. Then the
# limits: a candidate that takes memory without end (MEMORY LIMIT), fills its
# scratch folder (RUN-TIME ERROR: the file size limit), prints without end or
# sleeps (TIME LIMIT), or forks without end (TIME LIMIT, or a RUN-TIME ERROR
# when it gives up), each leaving nothing running; a program in /tmp itself;
# without a control group, the address-space limit, said in the report; a
# killed check-tests, whose sandboxed candidate ends with it; and stress with
# the same limits; and a bwrap that cannot start, said once. Exits 77
# (skipped) when bwrap is installed but cannot make a sandbox on this machine.
#   sandbox_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
shopt -s extglob
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
check="$source/tools/check-tests"
work=$(mktemp -d "${TMPDIR:-/tmp}/sandbox-test.XXXXXX")
listener=
trap '[ -z "$listener" ] || kill "$listener" 2> /dev/null; chmod -R u+rwX "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$work/tmp" "$work/set" "$work/cwd"
export TMPDIR="$work/tmp"
cd "$work/cwd"
printf '5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n' > "$work/set/1.dat"     # answer 3
tag=0.$$                                                                 # on the command lines of what the candidates leave

candidate() {  # candidate NAME: a script from standard input, executable
  cat > "$work/$1"
  chmod +x "$work/$1"
}
judge() {  # judge NAME ARGUMENT...: check-tests on the set with one candidate; its run as "VERDICT|DETAIL|ISOLATION"
  local name=$1
  shift
  "$check" --build "$build" --time-limit 1 --candidate "$work/$name" --json "$work/out.json" "$@" "$work/set" \
    > "$work/out" 2> "$work/err" || fail "check-tests on $name exited $?: $(cat "$work/err")"
  python3 -c 'import json, sys
doc = json.load(open(sys.argv[1]))
run = doc["candidates"][0]["runs"][0]
print("|".join(str(run[key]) for key in ("verdict", "detail", "isolation")))
print(doc["summary"]["isolation"]["measured_by"], file=open(sys.argv[2], "w"))' "$work/out.json" "$work/measured"
}
expect() {  # expect NAME WANTED ARGUMENT...: the run of NAME is WANTED (a pattern)
  local name=$1 wanted=$2 got
  shift 2
  got=$(judge "$name" "$@")
  [[ $got == $wanted ]] || fail "$name $*: $got, not $wanted"
}
tagged() {  # tagged: the ids of the running processes with the tag on their command line (not zombies)
  local f
  for f in /proc/[0-9]*/cmdline; do
    [[ "$(tr '\0' ' ' 2> /dev/null < "$f")" == *" $tag "* ]] &&
      [ "$(awk '{print $3}' "${f%cmdline}stat" 2> /dev/null)" != Z ] && echo "${f//[^0-9]/}"
  done
  return 0
}
nothing_left() {  # nothing_left WHAT: no tagged process, after a moment for the kernel to reap
  local left
  for _ in $(seq 50); do [ -z "$(tagged)" ] && return 0; sleep 0.1; done
  left=$(tagged)
  [ -z "$left" ] && return 0
  kill -KILL $left 2> /dev/null || true
  fail "$1 left processes running: $left"
}

if ! bwrap --ro-bind / / --unshare-pid --unshare-net --die-with-parent true 2> "$work/bwrap"; then
  command -v bwrap > /dev/null || fail "bwrap is not installed (scripts/install-deps.sh --tests installs it)"
  echo "sandbox test skipped: bwrap cannot make a sandbox here: $(cat "$work/bwrap")"
  exit 77
fi

# ---------------------------------------------------------------- where bwrap cannot start
# A bwrap that refuses, as where user namespaces are off: said once, and the
# runs go on without the sandbox, as the report says.
mkdir "$work/refusing"
printf '#!/bin/sh\necho "bwrap: No permissions to create new namespace" >&2\nexit 1\n' > "$work/refusing/bwrap"
chmod +x "$work/refusing/bwrap"
candidate answer.sh <<'EOF'
#!/bin/sh
echo 3
EOF
printf '3\n1 0 0\n1\n2 3\n' > "$work/set/2.dat"                        # a second run, answer 1
PATH="$work/refusing:$PATH" expect answer.sh "OK||none"
[ "$(grep -c 'no sandbox' "$work/err")" -eq 1 ] &&
  grep -qx "check-tests: no sandbox for the candidates: bwrap cannot make a sandbox here (bwrap: No permissions to create new namespace); they run with your rights" "$work/err" ||
  fail "the missing sandbox is not said once: $(cat "$work/err")"
grep -q '^  limits a run: .*; runs without a sandbox (bwrap cannot make a sandbox here (.*)), ' "$work/out" ||
  fail "the report does not say that the runs had no sandbox: $(cat "$work/out")"
rm "$work/set/2.dat"

# ---------------------------------------------------------------- the file system
candidate beside.sh <<EOF
#!/bin/sh
echo written > "$work/set/beside.txt" 2> /dev/null
echo 3
EOF
expect beside.sh "OK||none" --no-sandbox
[ -f "$work/set/beside.txt" ] || fail "without the sandbox the candidate could not write beside the set"
rm "$work/set/beside.txt"
expect beside.sh "OK||bubblewrap"
[ ! -e "$work/set/beside.txt" ] || fail "the sandboxed candidate wrote beside the set"

# A program that lies in /tmp itself, which the private /tmp would hide: still run.
direct=/tmp/sandbox-test-$$.sh
printf '#!/bin/sh\necho 3\n' > "$direct"
chmod +x "$direct"
status=0
"$check" --build "$build" --candidate "$direct" --json "$work/out.json" "$work/set" > "$work/out" 2> "$work/err" || status=$?
rm -f "$direct"
[ $status -eq 0 ] && grep -Eq "^  $work/set/1\.dat +OK " "$work/out" || fail "a program in /tmp itself: $(cat "$work/out" "$work/err")"

# ---------------------------------------------------------------- the network
python3 - "$work/port" "$work/connected" <<'EOF' &
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen()
open(sys.argv[1] + ".new", "w").write(str(server.getsockname()[1]))
__import__("os").rename(sys.argv[1] + ".new", sys.argv[1])
while True:
    connection, _ = server.accept()
    with open(sys.argv[2], "a") as file:
        file.write("connected\n")
    connection.close()
EOF
listener=$!
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.1; done
candidate connect.py <<EOF
#!/usr/bin/env python3
import socket
try:
    socket.create_connection(("127.0.0.1", $(cat "$work/port")), timeout=5).close()
except OSError:
    pass
print(3)
EOF
expect connect.py "OK||bubblewrap"
[ ! -e "$work/connected" ] || fail "the sandboxed candidate reached 127.0.0.1"
expect connect.py "OK||none" --no-sandbox
for _ in $(seq 20); do [ -e "$work/connected" ] && break; sleep 0.1; done
[ -e "$work/connected" ] || fail "without the sandbox the candidate did not reach the test's port"

# ---------------------------------------------------------------- leaving the session
# The mark is written into the scratch folder's parent, which the candidate can
# write only without the sandbox; that it still runs shows by its tag.
candidate setsid.sh <<EOF
#!/bin/sh
setsid sh -c 'sleep 1 $tag; echo left > "$work/tmp/mark"' < /dev/null > /dev/null 2>&1 &
sleep 0.5     # time for the child to leave the session before the run ends
echo 3
EOF
TAMBRIL_NO_CGROUP=1 expect setsid.sh "OK||none" --no-sandbox
for _ in $(seq 50); do [ -e "$work/tmp/mark" ] && break; sleep 0.1; done
[ -e "$work/tmp/mark" ] || fail "without the sandbox the process that left its session did not run on"
rm "$work/tmp/mark"
TAMBRIL_NO_CGROUP=1 expect setsid.sh "OK||bubblewrap"
nothing_left "the sandboxed candidate that left its session"
expect setsid.sh "OK||none" --no-sandbox
if [ "$(cat "$work/measured")" != rusage ]; then
  nothing_left "a candidate in a control group that left its session"
else            # no control group for this user: the escape runs on, as without the sandbox above
  for _ in $(seq 50); do [ -z "$(tagged)" ] && break; sleep 0.1; done
  rm -f "$work/tmp/mark"
fi

# ---------------------------------------------------------------- no capabilities
# Run by root, bwrap would keep root's capabilities, with which a candidate
# could mount the file system writable again.
candidate capabilities.sh <<'EOF'
#!/bin/sh
if grep -q '^CapEff:[[:space:]]*0*$' /proc/self/status; then echo 3; else echo 0; fi
EOF
expect capabilities.sh "OK||bubblewrap"
if [ "$(id -u)" -eq 0 ]; then
  expect capabilities.sh "WRONG ANSWER|*|none" --no-sandbox
fi

# ---------------------------------------------------------------- one run leaves nothing for the next
# One sandbox serves the runs of a judging thread one after the other: with
# --jobs 1 both inputs go through the same one. The first run leaves a file
# in /tmp, a System V shared memory segment and a process that left its
# session, then sleeps past the wall limit (killed there) or, with EXIT=1,
# answers and ends (without a control group, so that only the sandbox ends
# what it left); the second answers right only when it finds none of them. A
# run that leaves /tmp too deep to empty makes the sandbox unfit: the next
# run gets a new one.
printf '3\n1 0 0\n1\n2 3\n' > "$work/set/2.dat"                        # answer 1
candidate leaves.sh <<EOF
#!/bin/sh
read -r n < tambril.dat
found=
[ -e /tmp/left ] && found="\$found file"
[ "\$(tail -n +2 /proc/sysvipc/shm | wc -l)" -eq 0 ] || found="\$found segment"
for f in /proc/[0-9]*/cmdline; do
  case "\$(tr '\\0' ' ' < "\$f" 2> /dev/null)" in *" $tag "*) found="\$found process";; esac
done
if [ "\$n" = 5 ]; then
  touch /tmp/left
  [ "\${DEEP:-}" != 1 ] || mkdir -p /tmp/\$(printf 'd/%.0s' \$(seq 1500))
  ipcmk -M 4096 > /dev/null
  setsid sleep 60 $tag < /dev/null > /dev/null 2>&1 &
  [ "\${EXIT:-}" != 1 ] || { echo 3; exit 0; }
  exec sleep 60 $tag
fi
[ -z "\$found" ] && echo 1 || echo "left:\$found"
EOF
runs() {  # runs NAME ARGUMENT...: check-tests --jobs 1 on the set with one candidate; its runs as "VERDICT|DETAIL" lines
  local name=$1
  shift
  "$check" --build "$build" --jobs 1 --time-limit 1 --candidate "$work/$name" --json "$work/out.json" "$@" "$work/set" \
    > "$work/out" 2> "$work/err" || fail "check-tests on $name exited $?: $(cat "$work/err")"
  python3 -c 'import json, sys
for run in json.load(open(sys.argv[1]))["candidates"][0]["runs"]:
    print(run["verdict"] + "|" + run["detail"])' "$work/out.json"
}
wanted=$'TIME LIMIT|still running after 4 s of wall time\nOK|'
got=$(runs leaves.sh)
[ "$got" = "$wanted" ] || fail "the second run found what the first left: $got"
nothing_left "the candidate that leaves things for the next run"
got=$(EXIT=1 TAMBRIL_NO_CGROUP=1 runs leaves.sh)
[ "$got" = $'OK|\nOK|' ] || fail "after a run that ended and left things, without a control group, the next: $got"
nothing_left "the candidate that leaves things and ends"
got=$(DEEP=1 runs leaves.sh)
[ "$got" = "$wanted" ] || fail "after a /tmp too deep to empty, the second run: $got"
nothing_left "the candidate that leaves a deep /tmp"
rm "$work/set/2.dat"

# ---------------------------------------------------------------- the limits
candidate memory.py <<'EOF'
#!/usr/bin/env python3
chunks = []
while True:
    chunks.append(bytearray(1 << 20))      # touched: resident, not only reserved
EOF
if [ "$(judge memory.py --memory-limit 64 > /dev/null; cat "$work/measured")" = rusage ]; then
  expect memory.py "@(MEMORY LIMIT|RUN-TIME ERROR)|*|bubblewrap" --memory-limit 64
  grep -q '^  the memory limit is an address-space limit: a failed allocation may show as a RUN-TIME ERROR$' "$work/out" ||
    fail "the report does not say that the memory limit is an address-space limit"
else
  expect memory.py "MEMORY LIMIT|over 64 MiB|bubblewrap" --memory-limit 64
fi

candidate fill.sh <<'EOF'
#!/bin/sh
exec cat /dev/zero > filling
EOF
expect fill.sh "RUN-TIME ERROR|signal 25 (SIGXFSZ)|bubblewrap"

candidate print.sh <<'EOF'
#!/bin/sh
exec yes 3
EOF
expect print.sh "TIME LIMIT|*|bubblewrap"

candidate sleep.sh <<EOF
#!/bin/sh
exec sleep 60 $tag
EOF
expect sleep.sh "TIME LIMIT|still running after 4 s of wall time|bubblewrap"
nothing_left "the sleeping candidate"

candidate forks.sh <<EOF
#!/bin/sh
while :; do sleep 60 $tag & done
EOF
# Its control group refuses the fork past 128 processes: the shell gives up
# (a RUN-TIME ERROR) or goes on trying until the time limit.
expect forks.sh "@(TIME LIMIT|RUN-TIME ERROR)|*|bubblewrap"
nothing_left "the candidate that forks without end"

# Without a control group, the memory limit is an address-space limit, and the report says so.
TAMBRIL_NO_CGROUP=1 expect memory.py "@(MEMORY LIMIT|RUN-TIME ERROR)|*|bubblewrap" --memory-limit 64
grep -q '^  the memory limit is an address-space limit: a failed allocation may show as a RUN-TIME ERROR$' "$work/out" ||
  fail "without a control group, the report does not say that the memory limit is an address-space limit"

# check-tests killed while a candidate sleeps: the sandbox ends with it.
"$check" --build "$build" --time-limit 20 --candidate "$work/sleep.sh" "$work/set" > /dev/null 2>&1 &
killed=$!
for _ in $(seq 300); do [ -n "$(tagged)" ] && break; sleep 0.1; done
[ -n "$(tagged)" ] || { kill -KILL $killed; fail "the sleeping candidate did not start"; }
kill -KILL $killed
wait $killed 2> /dev/null || true
nothing_left "the candidate of a check-tests that was killed"
rm -rf "${TMPDIR:?}"/check-tests*      # what the killed run could not remove

# stress judges the same way: the memory hog is a MEMORY LIMIT there too.
if [ "$(cat "$work/measured")" != rusage ]; then
  status=0
  "$source/tools/stress" --build "$build" --candidate "$work/memory.py" --memory-limit 64 --runs 1 --n 3 --m 2 \
    > "$work/out" 2> "$work/err" || status=$?
  [ $status -eq 1 ] || fail "stress on the memory hog exited $status: $(cat "$work/err")"
  grep -q "memory.py: MEMORY LIMIT (over 64 MiB)$" "$work/err" || fail "stress: $(cat "$work/err")"
fi
[ -z "$(ls "$TMPDIR")" ] || fail "scratch left in TMPDIR: $(ls "$TMPDIR")"
echo "sandbox: all checks passed"
