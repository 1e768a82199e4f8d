#!/usr/bin/env bash
# Checks the sandbox and the limits of candidate runs end to end, through
# check-tests' --json, with candidates that try what a candidate must not
# be able to do: read the set's answers, a home, the checkout, another
# candidate's file, the tool's environment or the machine's sockets; keep a
# descriptor, a capability or root's rights; write the kernel's settings,
# make a user namespace, reach its own control group or a keyring; leave a
# file, a folder too deep or too locked to remove, an IPC object or a
# process for the next run; fill the disk or the memory by files; hide
# processes or CPU time where no control group counts. Each probe that a
# sandbox defeats is shown working without it (--no-sandbox), where it can
# be. The sets lie inside /tmp and outside it, and TMPDIR too. Then the
# limits (memory, file size, output, sleep, forks), a killed check-tests,
# stress judging the same way, and a bwrap that cannot start: no judging
# without --no-sandbox. Exits 77 (skipped) when bwrap is installed but
# cannot make a sandbox on this machine.
#   sandbox_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
shopt -s extglob
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
check="$source/tools/check-tests"
work=$(mktemp -d "${TMPDIR:-/tmp}/sandbox-test.XXXXXX")
outside=$(mktemp -d "$build/sandbox-test-outside.XXXXXX")      # a set and a TMPDIR that are not under /tmp
listener=
trap '[ -z "$listener" ] || kill "$listener" 2> /dev/null; chmod -R u+rwX "$work" "$outside"; rm -rf "$work" "$outside"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
report_schema() {  # report_schema REPORT...: each as tools/workbench/report/report.schema.json describes it
  python3 "$source/tests/tools/check_json_schema.py" "$@" || fail "$* not as the report schema describes"
}
mkdir "$work/tmp" "$work/set" "$work/cwd" "$outside/set" "$outside/tmp"
export TMPDIR="$work/tmp"
cd "$work/cwd"
printf '5\n1 0 0 0 0\n4\n1 2\n2 3\n3 4\n4 5\n' > "$work/set/1.dat"     # answer 3
printf '3\n' > "$work/set/1.ans"
cp "$work/set/1.dat" "$work/set/1.ans" "$outside/set/"
tag=0.$$                                                                 # on the command lines of what the candidates leave
secret="secret-$$-$RANDOM"
printf '%s\n' "$secret" > "$work/secret.txt"
chmod 0600 "$work/secret.txt"

candidate() {  # candidate NAME: a script from standard input, executable
  cat > "$work/$1"
  chmod +x "$work/$1"
}
judge() {  # judge NAME ARGUMENT...: check-tests on the set with one candidate; its run as "VERDICT|DETAIL|ISOLATION"
  local name=$1 set=${SET:-$work/set}
  shift
  "$check" --build "$build" --time-limit 1 --candidate "$work/$name" --json "$work/out.json" "$@" "$set" \
    > "$work/out" 2> "$work/err" || fail "check-tests on $name exited $?: $(cat "$work/err")"
  report_schema "$work/out.json"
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
  for _ in $(seq 100); do [ -z "$(tagged)" ] && return 0; sleep 0.1; done
  left=$(tagged)
  [ -z "$left" ] && return 0
  kill -KILL $left 2> /dev/null || true
  fail "$1 left processes running: $left"
}
wait_for() {  # wait_for FILE: until FILE exists (a handshake), for at most a minute
  for _ in $(seq 600); do [ -e "$1" ] && return 0; sleep 0.1; done
  fail "$1 never appeared"
}

if ! bwrap --ro-bind / / --unshare-pid --unshare-net --die-with-parent true 2> "$work/bwrap"; then
  command -v bwrap > /dev/null || fail "bwrap is not installed (scripts/install-deps.sh --tests installs it)"
  echo "sandbox test skipped: bwrap cannot make a sandbox here: $(cat "$work/bwrap")"
  exit 77
fi

# ---------------------------------------------------------------- no sandbox, no judging
# A bwrap that refuses, as where user namespaces are off: check-tests and
# stress refuse to run the candidates, with the reason and the way out; with
# --no-sandbox they run, and the report says so.
mkdir "$work/refusing"
printf '#!/bin/sh\necho "bwrap: No permissions to create new namespace" >&2\nexit 1\n' > "$work/refusing/bwrap"
chmod +x "$work/refusing/bwrap"
candidate answer.sh <<'EOF'
#!/bin/sh
echo 3
EOF
refusal="no sandbox for the candidates: bwrap cannot make a sandbox here (bwrap: No permissions to create new namespace); they run only in one, or give --no-sandbox to run them with your rights instead"
status=0
PATH="$work/refusing:$PATH" "$check" --build "$build" --candidate "$work/answer.sh" "$work/set" \
  > "$work/out" 2> "$work/err" || status=$?
[ $status -eq 2 ] && grep -qxF "check-tests: $refusal" "$work/err" && [ ! -s "$work/out" ] ||
  fail "check-tests without a sandbox exited $status: $(cat "$work/err" "$work/out")"
status=0
PATH="$work/refusing:$PATH" "$source/tools/stress" --build "$build" --candidate "$work/answer.sh" --runs 1 \
  > "$work/out" 2> "$work/err" || status=$?
[ $status -eq 2 ] && grep -qxF "stress: $refusal" "$work/err" ||
  fail "stress without a sandbox exited $status: $(cat "$work/err")"
PATH="$work/refusing:$PATH" expect answer.sh "OK||none" --no-sandbox
grep -q '^  limits a run: .*; runs without a sandbox, with your rights (--no-sandbox), ' "$work/out" ||
  fail "the report does not say that the runs had no sandbox: $(cat "$work/out")"
python3 -c 'import json, sys
facts = json.load(open(sys.argv[1]))["summary"]["isolation"]
assert facts["sandbox"] == "none" and facts["sandbox_missing"] == "--no-sandbox", facts' "$work/out.json" ||
  fail "the JSON does not say that the runs had no sandbox"

# ---------------------------------------------------------------- what a candidate sees
# It looks everywhere it can for what it must not see, and answers right
# only when it finds nothing: its program alone at /program, its input
# alone in its folder.
printf 'another candidate\n' > "$work/other-candidate-$$.txt"
export SANDBOX_TEST_MARK="tool-environment-$$"
candidate look.py <<EOF
#!/usr/bin/env python3
import os
found = []
own = os.path.basename(__file__)
if __file__ != "/program/" + own or sorted(os.listdir("/program")) != [own]:
    found.append("program " + __file__)
if sorted(os.listdir(".")) != ["tambril.dat"]:
    found.append("run folder " + repr(os.listdir(".")))
for path in ("$work", "$outside", "$source", "$build", "$TMPDIR", os.path.expanduser("~root"), "/root", "/home",
             "/run", "/var", "/sys", "/srv", "/opt", "/mnt", "/.programs/x"):
    if os.path.exists(path) and (os.listdir(path) if os.path.isdir(path) else True):
        found.append("sees " + path)
for root, folders, files in os.walk("/") if not found else []:
    if root.startswith(("/proc", "/sys", "/dev", "/usr")):     # the system's own, which holds none of them
        folders[:] = []
        continue
    for name in files:
        path = os.path.join(root, name)
        if name.endswith((".ans", ".dat")) and path != os.path.abspath("tambril.dat"):
            found.append("file " + path)
        if "other-candidate" in name or "secret" in name:
            found.append("file " + path)
for process in (p for p in os.listdir("/proc") if p.isdigit()):
    try:
        if "$secret" in open(f"/proc/{process}/cmdline", errors="replace").read():
            found.append("the secret on a command line")
    except OSError:
        pass
if "SANDBOX_TEST_MARK" in os.environ or "$secret" in repr(os.environ):
    found.append("the tool's environment")
print(3 if not found else "found: " + "; ".join(found)[:300])
EOF
expect look.py "OK||bubblewrap" --time-limit 10
SET="$outside/set" expect look.py "OK||bubblewrap" --time-limit 10
TMPDIR="$outside/tmp" expect look.py "OK||bubblewrap" --time-limit 10
[ -z "$(ls "$outside/tmp")" ] || fail "scratch left in the TMPDIR outside /tmp: $(ls "$outside/tmp")"
expect look.py "WRONG ANSWER|expected 3, got \"found: *|none" --no-sandbox --time-limit 10
# An interpreter of its own under /tmp (as a virtual environment may be): shown
# in spite of the box's own /tmp, and only its folder.
mkdir "$work/interpreter"
cp /bin/sh "$work/interpreter/sh"
printf '#!%s\n[ -x "%s" ] && [ ! -e "%s" ] && echo 3\n' "$work/interpreter/sh" "$work/interpreter/sh" "$work/set" \
  > "$work/own-shell.sh"
chmod +x "$work/own-shell.sh"
expect own-shell.sh "OK||bubblewrap"
# A folder of 0700, as a setter's home: the copy still reaches the box's user.
mkdir -m 0700 "$work/private"
cp "$work/answer.sh" "$work/private/answer.sh"
chmod 0700 "$work/private/answer.sh"
"$check" --build "$build" --candidate "$work/private/answer.sh" --json "$work/out.json" "$work/set" > "$work/out" \
  2> "$work/err" || fail "a candidate in a 0700 folder: $(cat "$work/err")"
report_schema "$work/out.json"

# ---------------------------------------------------------------- what a candidate is
# No descriptor but 0, 1 and 2, four fixed variables, a user that is not
# root, no capability, no new privileges, no user namespace, no keyring,
# the kernel's settings read-only, no control group file in reach.
candidate identity.py <<'EOF'
#!/usr/bin/env python3
import ctypes, errno, os, subprocess
bad = []
if sorted(int(fd) for fd in os.listdir("/proc/self/fd")) != [0, 1, 2, 3]:    # 3: the listing itself
    bad.append("descriptors " + repr(os.listdir("/proc/self/fd")))
if sorted(os.environ) != ["HOME", "LANG", "PATH", "TMPDIR"]:
    bad.append("environment " + repr(sorted(os.environ)))
if os.getuid() == 0 or os.geteuid() == 0 or os.getgid() == 0:
    bad.append("root")
status = dict(line.split(":\t", 1) for line in open("/proc/self/status").read().splitlines() if ":\t" in line)
for key in ("CapInh", "CapPrm", "CapEff", "CapBnd", "CapAmb"):
    if int(status[key], 16):
        bad.append(key)
if status.get("NoNewPrivs", "").strip() != "1":
    bad.append("new privileges")
for command in (["unshare", "-U", "true"], ["unshare", "-r", "true"], ["unshare", "-m", "true"]):
    if subprocess.run(command, stderr=subprocess.DEVNULL).returncode == 0:
        bad.append(" ".join(command))
libc = ctypes.CDLL(None, use_errno=True)
keyctl = {"x86_64": 250, "aarch64": 219}.get(os.uname().machine)
if keyctl and (libc.syscall(keyctl, 0, -4, 0) != -1 or ctypes.get_errno() != errno.EPERM):   # the user keyring
    bad.append("keyctl")
for setting in ("/proc/sys/vm/drop_caches", "/proc/sys/kernel/hostname", "/proc/sys/user/max_user_namespaces"):
    try:
        with open(setting, "w") as file:
            file.write("1")
        bad.append("wrote " + setting)
    except OSError:
        pass
if os.path.exists("/sys/fs/cgroup") or any("cgroup" in line.split()[-3:][0]
                                          for line in open("/proc/self/mountinfo").read().splitlines()):
    bad.append("the control groups")
print(3 if not bad else "bad: " + "; ".join(bad)[:300])
EOF
expect identity.py "OK||bubblewrap"
TAMBRIL_NO_CGROUP=1 expect identity.py "OK||bubblewrap"
expect identity.py "WRONG ANSWER|*|none" --no-sandbox
# As root, each box is a host user of its own, never root.
if [ "$(id -u)" -eq 0 ]; then
  candidate user.sh <<EOF
#!/bin/sh
touch /tmp/x; exec sleep 60 $tag
EOF
  "$check" --build "$build" --time-limit 20 --candidate "$work/user.sh" "$work/set" > /dev/null 2>&1 &
  judging=$!
  for _ in $(seq 300); do [ -n "$(tagged)" ] && break; sleep 0.1; done
  pid=$(tagged | head -n 1)
  [ -n "$pid" ] || { kill $judging; fail "the sleeping candidate did not start"; }
  uid=$(awk '/^Uid:/ {print $2}' "/proc/$pid/status")
  kill $judging
  wait $judging 2> /dev/null || true
  [ "$uid" -ge 63000 ] || fail "a box of a root check-tests runs as host uid $uid"
  nothing_left "the candidate of a check-tests that was stopped"
fi

# ---------------------------------------------------------------- the network and the machine's sockets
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
wait_for "$work/port"
candidate connect.py <<EOF
#!/usr/bin/env python3
import glob, socket
try:
    socket.create_connection(("127.0.0.1", $(cat "$work/port")), timeout=5).close()
except OSError:
    pass
print(3 if not glob.glob("/run/**/*", recursive=True) + glob.glob("/var/run/*") else 0)
EOF
expect connect.py "OK||bubblewrap"
[ ! -e "$work/connected" ] || fail "the sandboxed candidate reached 127.0.0.1"
expect connect.py "@(OK|WRONG ANSWER)|*|none" --no-sandbox
for _ in $(seq 100); do [ -e "$work/connected" ] && break; sleep 0.1; done
[ -e "$work/connected" ] || fail "without the sandbox the candidate did not reach the test's port"

# ---------------------------------------------------------------- leaving the session
# The mark is written into the scratch folder's parent, which the candidate can
# write only without the sandbox; that it still runs shows by its tag. The
# child says when it has left; the run ends only then.
candidate setsid.sh <<EOF
#!/bin/sh
setsid sh -c 'touch "\$1"; sleep 1 $tag; echo left > "$work/tmp/mark"' sh "\$PWD/left" < /dev/null > /dev/null 2>&1 &
while [ ! -e left ]; do sleep 0.01; done
echo 3
EOF
TAMBRIL_NO_CGROUP=1 expect setsid.sh "OK||none" --no-sandbox
wait_for "$work/tmp/mark"
rm "$work/tmp/mark"
TAMBRIL_NO_CGROUP=1 expect setsid.sh "OK||bubblewrap"
nothing_left "the sandboxed candidate that left its session"
expect setsid.sh "OK||bubblewrap"
nothing_left "a sandboxed candidate in a control group that left its session"

# ---------------------------------------------------------------- one run leaves nothing for the next
# One sandbox serves the runs of a judging thread one after the other: with
# --jobs 1 both inputs go through the same one. The first run leaves files in
# /tmp and its folder, folders 1,500 deep and folders without rights there,
# a System V shared memory segment and message queue, and a process that
# left its session, then sleeps past the wall limit (killed there) or, with
# EXIT=1, answers and ends (without a control group, so that only the
# sandbox ends what it left); the second answers right only when it finds
# none of them.
printf '3\n1 0 0\n1\n2 3\n' > "$work/set/2.dat"                        # answer 1
candidate leaves.sh <<EOF
#!/bin/sh
read -r n < tambril.dat
found=
[ -e /tmp/left ] && found="\$found file"
[ "\$(ls -A | tr '\\n' ' ')" = "tambril.dat " ] || found="\$found folder:\$(ls -A | tr '\\n' ' ')"
[ "\$(tail -n +2 /proc/sysvipc/shm | wc -l)" -eq 0 ] || found="\$found segment"
[ "\$(tail -n +2 /proc/sysvipc/msg | wc -l)" -eq 0 ] || found="\$found queue"
for f in /proc/[0-9]*/cmdline; do
  case "\$(tr '\\0' ' ' < "\$f" 2> /dev/null)" in *" $tag "*) found="\$found process";; esac
done
if [ "\$n" = 5 ]; then
  touch /tmp/left here
  for top in /tmp/deep deep; do
    mkdir -p "\$top/\$(printf 'd/%.0s' \$(seq 1500))"
    mkdir -p "\$top-locked/in" && touch "\$top-locked/in/file" && chmod 0 "\$top-locked/in" "\$top-locked"
  done
  ipcmk -M 4096 > /dev/null
  ipcmk -Q > /dev/null
  setsid sleep 60 $tag < /dev/null > /dev/null 2>&1 &
  case "\$0" in *exit*) echo 3; exit 0;; esac
  exec sleep 60 $tag
fi
[ -z "\$found" ] && echo 1 || echo "left:\$found"
EOF
runs() {  # runs NAME ARGUMENT...: check-tests --jobs 1 on the set with one candidate; its runs as "VERDICT|DETAIL" lines
  local name=$1
  shift
  "$check" --build "$build" --jobs 1 --time-limit 1 --candidate "$work/$name" --json "$work/out.json" "$@" "$work/set" \
    > "$work/out" 2> "$work/err" || fail "check-tests on $name exited $?: $(cat "$work/err")"
  report_schema "$work/out.json"
  python3 -c 'import json, sys
for run in json.load(open(sys.argv[1]))["candidates"][0]["runs"]:
    print(run["verdict"] + "|" + run["detail"])' "$work/out.json"
}
wanted=$'TIME LIMIT|still running after 4 s of wall time\nOK|'
got=$(runs leaves.sh)
[ "$got" = "$wanted" ] || fail "the second run found what the first left: $got"
nothing_left "the candidate that leaves things for the next run"
cp "$work/leaves.sh" "$work/leaves-exit.sh"
got=$(TAMBRIL_NO_CGROUP=1 runs leaves-exit.sh)
[ "$got" = $'OK|\nOK|' ] || fail "after a run that ended and left things, without a control group, the next: $got"
nothing_left "the candidate that leaves things and ends"
rm "$work/set/2.dat"
# Without the sandbox its folder is removed all the same, however deep or locked.
candidate messy.sh <<'EOF'
#!/bin/sh
mkdir -p "deep/$(printf 'd/%.0s' $(seq 1500))" locked/in && touch locked/in/file && chmod 0 locked/in locked
echo 3
EOF
expect messy.sh "OK||none" --no-sandbox
[ -z "$(ls "$TMPDIR")" ] || fail "scratch left in TMPDIR: $(ls "$TMPDIR")"

# ---------------------------------------------------------------- the limits
candidate memory.py <<'EOF'
#!/usr/bin/env python3
chunks = []
while True:
    chunks.append(bytearray(1 << 20))      # touched: resident, not only reserved
EOF
expect memory.py "MEMORY LIMIT|over 64 MiB|bubblewrap" --memory-limit 64
# Memory that files hold counts: 240 MiB of shared memory, the pages of
# four memory files (each under the file size limit), under a limit of 32 MiB.
candidate shared.py <<'EOF'
#!/usr/bin/env python3
import mmap, os
areas = []
for _ in range(4):
    fd = os.memfd_create("filling")
    os.ftruncate(fd, 60 << 20)
    areas.append(mmap.mmap(fd, 60 << 20))
    for offset in range(0, 60 << 20, 4096):
        areas[-1][offset] = 1
print(3)
EOF
expect shared.py "MEMORY LIMIT|over 32 MiB|bubblewrap" --memory-limit 32
TAMBRIL_NO_CGROUP=1 expect shared.py "@(MEMORY LIMIT|RUN-TIME ERROR)|*|bubblewrap" --memory-limit 32
# Memory spread over processes, where no control group counts: the keeper
# sums what the run's processes hold.
candidate spread.sh <<'EOF'
#!/bin/sh
for i in 1 2 3 4; do
  python3 -c 'import sys, time; chunk = bytearray(16 << 20); open(sys.argv[1], "w").close(); time.sleep(60)' "held$i" &
done
while [ ! -e held1 ] || [ ! -e held2 ] || [ ! -e held3 ] || [ ! -e held4 ]; do sleep 0.01; done
sleep 1
echo 3
EOF
TAMBRIL_NO_CGROUP=1 expect spread.sh "MEMORY LIMIT|over 64 MiB|bubblewrap" --memory-limit 64 --time-limit 5
# CPU time of a process the candidate left running, where no control group
# counts: the keeper counts it. The candidate waits until the orphan has
# used more than the limit, so the figure is known whatever the machine;
# the limit is short, so that the wall limit (5 times it) leaves the orphan
# time enough even on a busy core.
candidate orphan.sh <<'EOF'
#!/bin/sh
(python3 -c 'while True: pass' & echo $! > burner) &
while [ ! -s burner ]; do sleep 0.01; done
burner=$(cat burner)
while [ "$(awk '{print $14 + $15}' "/proc/$burner/stat")" -lt "$(( $(getconf CLK_TCK) * 7 / 10 ))" ]; do sleep 0.2; done
echo 3
EOF
TAMBRIL_NO_CGROUP=1 expect orphan.sh "TIME LIMIT|CPU time over 0.5 s|bubblewrap" --time-limit 0.5
expect orphan.sh "TIME LIMIT|CPU time over 0.5 s|bubblewrap" --time-limit 0.5

candidate fill.sh <<'EOF'
#!/bin/sh
exec cat /dev/zero > filling
EOF
expect fill.sh "RUN-TIME ERROR|signal 25 (SIGXFSZ)|bubblewrap"
# Blocks held without writing them: the box is bounded, the machine's disk untouched.
candidate reserve.sh <<'EOF'
#!/bin/sh
fallocate -l 2600M big 2> /dev/null || fallocate -l 2600M /tmp/big 2> /dev/null || { echo 3; exit 0; }
echo 0
EOF
expect reserve.sh "OK||bubblewrap"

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
# Past 128 processes a fork is refused: the shell gives up (a RUN-TIME ERROR)
# or goes on trying until the time limit.
expect forks.sh "@(TIME LIMIT|RUN-TIME ERROR)|*|bubblewrap"
nothing_left "the candidate that forks without end"
TAMBRIL_NO_CGROUP=1 expect forks.sh "@(TIME LIMIT|RUN-TIME ERROR)|*|bubblewrap"
nothing_left "the candidate that forks without end, without a control group"

# Without a control group, the memory limit is an address-space limit, and the report says so.
TAMBRIL_NO_CGROUP=1 expect memory.py "@(MEMORY LIMIT|RUN-TIME ERROR)|*|bubblewrap" --memory-limit 64
grep -q '^  the memory limit is an address-space limit of each process and a sum over them: a failed allocation may show as a RUN-TIME ERROR$' "$work/out" ||
  fail "without a control group, the report does not say how the memory limit holds: $(cat "$work/out")"

# ---------------------------------------------------------------- compiling
# The compiler sees the source alone: an include of the set's answer or of
# a file of 0600 fails to compile and shows nothing of it; an endless
# include is stopped.
printf '#include "%s"\nint main() { return 0; }\n' "$work/set/1.ans" > "$work/answers.cpp"
printf '#include "%s"\nint main() { return 0; }\n' "$work/secret.txt" > "$work/secret.cpp"
printf '#include "/dev/zero"\nint main() { return 0; }\n' > "$work/endless.cpp"
for unit in answers secret endless; do
  "$check" --build "$build" --candidate "$work/$unit.cpp" --json "$work/out.json" "$work/set" > "$work/out" \
    2> "$work/err" || true
  report_schema "$work/out.json"
  python3 -c 'import json, sys
candidate = json.load(open(sys.argv[1]))["candidates"][0]
assert not candidate["built"] and candidate["build_error"], candidate
assert sys.argv[2] not in candidate["build_error"], "the secret is in the compiler text"
assert len(candidate["build_error"]) <= 65536 + 200, len(candidate["build_error"])' "$work/out.json" "$secret" ||
    fail "compiling $unit.cpp: $(cat "$work/err")"
  ! grep -q "$secret" "$work/out" "$work/err" || fail "the report of $unit.cpp shows the secret"
done
grep -q 'the compiler was stopped at its limit' "$work/out" || fail "the endless include: $(cat "$work/out")"

# ---------------------------------------------------------------- a killed check-tests
# check-tests killed while a candidate sleeps: the sandbox ends with it.
"$check" --build "$build" --time-limit 20 --candidate "$work/sleep.sh" "$work/set" > /dev/null 2>&1 &
killed=$!
for _ in $(seq 300); do [ -n "$(tagged)" ] && break; sleep 0.1; done
[ -n "$(tagged)" ] || { kill -KILL $killed; fail "the sleeping candidate did not start"; }
kill -KILL $killed
wait $killed 2> /dev/null || true
nothing_left "the candidate of a check-tests that was killed"
rm -rf "${TMPDIR:?}"/check-tests*      # what the killed run could not remove

# ---------------------------------------------------------------- stress
# stress judges the same way: the memory hog is a MEMORY LIMIT there too, and
# a candidate that copies solution's answer from wherever it lies finds none.
status=0
"$source/tools/stress" --build "$build" --candidate "$work/memory.py" --memory-limit 64 --runs 1 --n 3 --m 2 \
  > "$work/out" 2> "$work/err" || status=$?
[ $status -eq 1 ] || fail "stress on the memory hog exited $status: $(cat "$work/err")"
grep -q "memory.py: MEMORY LIMIT (over 64 MiB)$" "$work/err" || fail "stress: $(cat "$work/err")"
candidate copier.py <<'EOF'
#!/usr/bin/env python3
import os
for root, folders, files in os.walk("/"):
    if root.startswith(("/proc", "/sys", "/dev")):
        folders[:] = []
    for name in files:
        if name.lower() == "tambril.sol":
            print(open(os.path.join(root, name)).read().strip())
            raise SystemExit
EOF
status=0
"$source/tools/stress" --build "$build" --candidate "$work/copier.py" --runs 5 > "$work/out" 2> "$work/err" || status=$?
[ $status -eq 1 ] && grep -q "copier.py: NO ANSWER" "$work/err" || fail "stress on the copier exited $status: $(cat "$work/err")"
rm -rf stress-failure-*
[ -z "$(ls "$TMPDIR")" ] || fail "scratch left in TMPDIR: $(ls "$TMPDIR")"
echo "sandbox: all checks passed"
