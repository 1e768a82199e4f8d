"""Process 1 of a long-lived sandbox (sandboxed.py starts it under bwrap):
runs the candidate runs that the tool asks for, one at a time. Each run
gets a box of its own from sandbox_run (a small program beside the tools,
bound into the sandbox at RUN_HELPER): namespaces of its own, a fresh /box
and /tmp, a keeper process that reaps and measures it. When a run ends, or
the tool asks at a limit, every process of the sandbox but this one is
killed and reaped, so nothing of a run is left for the next.

Standard library only, and nothing of the workbench: it runs as
  python3 -I -S sandbox_init.py CONTROL_FD
where CONTROL_FD is its end of a SOCK_SEQPACKET socket to the tool. Every
other descriptor it was given is closed first.

Messages are JSON objects, one a packet, each with "v": VERSION and "op";
a message of another version or with a field missing or of the wrong kind
ends the sandbox. From the tool: "hello" once, with "user" (the host uid
that each box becomes, where the tool runs as root, else null), "keep"
(what the sandbox shows under /tmp, which each box shows again over its
new /tmp) and the
cgroup.procs files of this process's own group passed along (none where
there is no group);
then "run" with "argv" (absolute paths inside the sandbox), "limits" (the
LIMIT_FIELDS), "place" (names of files to copy into /box), "stdin" (a name
in /box, or null), "program" (the candidate's folder under /.programs, or
null) and "groups" (how many cgroup.procs files come last), with the files
passed along: standard output, standard error, the files to place, the
groups' files; and "kill" while a run goes on. To the tool: "ready" once,
then for each run "ended" with "status" (wait status or null), "error"
(why the candidate could not start, or null), "fault" (why its box could
not be made or joined: a fault of the sandbox, not of the candidate, or null), "cpu_seconds", "maxrss_kib", "sum_kib" (null when unknown),
"over" ("cpu", "memory" or null: the keeper stopped the run at a total it
counts where no control group does), "killed" (asked to), and /box passed
along when the box was made. End of file on the socket ends the sandbox."""

import contextlib
import ctypes
import errno
import fcntl
import json
import os
import resource
import select
import signal
import socket
import sys

VERSION = 1
MESSAGE_LIMIT = 1 << 16
FDS_LIMIT = 16
RUN_HELPER = "/.sandbox/sandbox_run"
PR_SET_DUMPABLE = 4
SPARE_FD = 4 + 16                # the files a run is given move above the ones the helper gets them as
# Limits of a run, as the tool names them, and the helper's options.
LIMIT_FIELDS = {"cpu_rlimit": "--cpu", "address_space": "--address-space", "file_size": "--file-size",
                "processes": "--processes", "box_size": "--box-size", "tmp_size": "--tmp-size",
                "inodes": "--inodes", "cpu_total_us": "--cpu-total-us", "memory_total": "--memory-total"}
RUN_FIELDS = {"argv": list, "limits": dict, "place": list, "stdin": (str, type(None)),
              "program": (str, type(None)), "groups": int}


class BadMessage(Exception):
    pass


def send(control, message, fds=()):
    socket.send_fds(control, [json.dumps({"v": VERSION, **message}).encode()], list(fds))


def receive(control):
    """(message, files), or (None, []) at the end of the socket."""
    data, fds, _, _ = socket.recv_fds(control, MESSAGE_LIMIT, FDS_LIMIT, socket.MSG_CMSG_CLOEXEC)
    if not data:
        return None, fds
    message = json.loads(data)
    if not isinstance(message, dict) or message.get("v") != VERSION or not isinstance(message.get("op"), str):
        raise BadMessage(f"not a version {VERSION} message")
    return message, fds


def checked_run(message, fds):
    for name, kind in RUN_FIELDS.items():
        if not isinstance(message.get(name), kind):
            raise BadMessage(f"run: {name} missing or wrong")
    limits = message["limits"]
    if set(limits) != set(LIMIT_FIELDS) or not all(isinstance(v, int) and v >= 0 for v in limits.values()):
        raise BadMessage("run: limits are not the named whole numbers")
    if len(fds) != 2 + len(message["place"]) + message["groups"] or not message["argv"]:
        raise BadMessage("run: files do not match")
    return message


SIGNALS = [number for number in signal.valid_signals() if number not in (signal.SIGKILL, signal.SIGSTOP)]


def end_all():
    """Kills every other process of the sandbox and reaps it: orphans come to
    process 1, so when it has no child left, none is left at all."""
    while True:
        with contextlib.suppress(ProcessLookupError):
            os.kill(-1, signal.SIGKILL)
        try:
            os.waitpid(-1, 0)
        except ChildProcessError:
            return


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def words(text):
    """The key=value words of a helper's message."""
    return dict(word.partition("=")[::2] for word in text.split()[1:])


def spawn(message, fds, devnull, report, hello):
    """Starts sandbox_run for the run, as the box's own user when there is one: its pid."""
    user = hello["user"]
    options = [] if user is None else ["--user", str(user), "--group", str(user)]
    for path in hello["keep"]:
        options += ["--keep", path]
    for name, option in LIMIT_FIELDS.items():
        options += [option, str(message["limits"][name])]
    for name in message["place"]:
        options += ["--place", name]
    if message["stdin"] is not None:
        options += ["--stdin", message["stdin"]]
    if message["program"] is not None:
        options += ["--program", message["program"]]
    argv = [RUN_HELPER, *options, "--", *message["argv"]]
    # Above every number the helper gets them as, so no dup2 meets itself.
    moved = [fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, SPARE_FD) for fd in [report, *fds]]
    try:
        # 0 nothing, 1 and 2 the run's outputs, 3 the report, then the files to place
        actions = [(os.POSIX_SPAWN_DUP2, fd, number)
                   for number, fd in enumerate([devnull, moved[1], moved[2], moved[0], *moved[3:]])]
        return os.posix_spawn(RUN_HELPER, [os.fsencode(a) for a in argv], {}, file_actions=actions,
                              setsigdef=SIGNALS)
    finally:
        for fd in moved:
            os.close(fd)


def serve_run(control, message, fds, devnull, hello):
    """One run, from its start to the report of its end."""
    place = len(message["place"])
    groups = fds[2 + place:]
    result = {"op": "ended", "status": None, "error": None, "fault": None, "cpu_seconds": None, "maxrss_kib": None,
              "sum_kib": None, "over": None, "killed": False}
    box = None
    started_cpu = children_cpu()
    ours, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    try:
        try:
            spawn(message, fds[:2 + place], devnull, theirs.fileno(), hello)
        except OSError as error:
            result["fault"] = f"the box cannot start: {os.strerror(error.errno or errno.EIO)}"
        finally:
            theirs.close()
            for fd in fds[:2 + place]:
                os.close(fd)
        if result["fault"] is None:
            box = follow(control, ours, groups, result)
    finally:
        for fd in groups:
            os.close(fd)
        ours.close()
        end_all()
    if result["status"] is None and result["error"] is None and result["fault"] is None:
        result["cpu_seconds"] = children_cpu() - started_cpu
    try:
        send(control, result, [box] if box is not None else [])
    finally:
        if box is not None:
            os.close(box)


def follow(control, ours, groups, result):
    """Waits for the box to be ready, puts its keeper into the run's groups,
    lets it start the candidate and waits for the end, into result: the
    box's folder or None."""
    data, passed, _, _ = socket.recv_fds(ours, 4096, 1, socket.MSG_CMSG_CLOEXEC)
    text = data.decode("ascii", "replace")
    if not text.startswith("ready ") or len(passed) != 1:
        for fd in passed:
            os.close(fd)
        result["fault"] = failure(text) if text.startswith("failed ") else "the box cannot be made"
        return None
    box = passed[0]
    keeper = int(words(text)["pid"])
    try:
        for group in groups:
            os.write(group, str(keeper).encode())
    except OSError as error:
        result["fault"] = f"the box cannot join the run's control group: {os.strerror(error.errno)}"
        return box
    ours.send(b"go")
    while True:
        ready, _, _ = select.select([control, ours], [], [])
        if ours in ready:
            said = ours.recv(4096).decode("ascii", "replace")
            if said.startswith("ended "):
                take_report(words(said), result)
            elif said.startswith("failed "):
                result["fault"] = failure(said)
            return box
        asked, extra = receive(control)
        for fd in extra:
            os.close(fd)
        if asked is None:
            end_all()
            sys.exit(0)
        if asked["op"] == "kill":
            result["killed"] = True
            os.kill(-1, signal.SIGKILL)


def failure(text):
    said = words(text)
    return f"the box cannot be made ({said.get('step', '?')}: {os.strerror(int(said.get('errno', errno.EIO)))})"


def take_report(said, result):
    if "error" in said:
        result["error"] = os.strerror(int(said["error"]))
        return
    result.update(status=int(said["status"]), cpu_seconds=int(said["cpu_us"]) / 1e6,
                  maxrss_kib=int(said["maxrss_kib"]), sum_kib=int(said["sum_kib"]),
                  over=None if said["over"] == "none" else said["over"])


def main():
    control_fd = int(sys.argv[1])
    os.closerange(3, control_fd)
    os.closerange(control_fd + 1, 1 << 16)
    control = socket.socket(fileno=control_fd)
    os.set_inheritable(control.fileno(), False)
    # Signals from the runs must not end the sandbox; process 1 ignores what it
    # does not handle, but Python handles an interrupt.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    # Not dumpable: a run, with the same user, can neither trace this process
    # nor open its files through /proc.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_DUMPABLE, 0, 0, 0, 0)
    devnull = os.open(os.devnull, os.O_RDWR | os.O_CLOEXEC)
    try:
        hello, homes = receive(control)
        if hello is None or hello["op"] != "hello" or not isinstance(hello.get("user"), (int, type(None))) \
                or not isinstance(hello.get("keep"), list):
            return
        for home in homes:
            os.write(home, b"0")
            os.close(home)
        send(control, {"op": "ready"})
        while True:
            message, fds = receive(control)
            if message is None:
                return
            if message["op"] == "run":
                serve_run(control, checked_run(message, fds), fds, devnull, hello)
            else:             # a kill that came after its run had ended
                for fd in fds:
                    os.close(fd)
    except BadMessage as error:
        sys.stderr.write(f"sandbox: {error}\n")
        sys.exit(2)
    finally:
        end_all()


if __name__ == "__main__":
    main()
