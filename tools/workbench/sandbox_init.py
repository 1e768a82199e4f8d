"""Process 1 of a long-lived sandbox (sandboxed.py starts it under bwrap):
runs the candidate runs that the tool asks for, one at a time, and after
each one ends every process left in the sandbox, empties its private /tmp
and removes the System V IPC objects, so that one run leaves nothing for the
next. Starting a sandbox costs more than a short run; this one starts once
for many runs.

Standard library only, and nothing of the workbench: it runs as
  python3 -I -S sandbox_init.py CONTROL_FD KEPT_FOLDER...
where CONTROL_FD is its end of a SOCK_SEQPACKET socket to the tool and each
KEPT_FOLDER a folder bound into the sandbox that later runs need as it is.

Messages are JSON, one a packet. From the tool: {"op": "hello", "env":
{...}, "file_size": bytes} once (the environment the runs get, the size
limit of a file they write), with the cgroup.procs files of this process's
own group passed along, if any; then {"op": "run", "argv": [...], "cwd": ...,
"rlimits": [cpu seconds, address space bytes or null], "report": bool,
"groups": n} with the files passed along (standard input, standard output,
the report file when asked, then n cgroup.procs files that the run's first
process joins), and {"op": "kill"} while a run goes on. To the tool:
{"op": "ready"} once, then for each run {"op": "ended", "status": wait status
or null, "error": text or null, "cpu_seconds": ..., "maxrss_kib": ...,
"own_maxrss_kib": ..., "tainted": text or null}; "tainted" says the sandbox
is no longer fit for another run. End of file on the socket ends the
sandbox.

A run in a group, with no address-space limit, starts the quick way: this
process joins the run's group, sets its own CPU limit and working folder,
spawns the candidate (vfork and exec, which cost far less than a fork of
Python), and goes back. The CPU limit is then a soft one the candidate could
raise; the group's measure is what judges it. Otherwise a fork sets every
limit, soft and hard, in the child before the exec."""

import ctypes
import errno
import json
import os
import resource
import select
import signal
import socket
import stat
import sys

MESSAGE_LIMIT = 1 << 20
FDS_LIMIT = 16
TMP = "/tmp"
REPORT_FD = 3                     # where GNU time writes its report (isolation.REPORT_FD)
PR_SET_DUMPABLE = 4
IPC_RMID = 0
SYSVIPC = ("shm", "sem", "msg")

libc = ctypes.CDLL(None, use_errno=True)


def send(control, message):
    control.send(json.dumps(message).encode())


def receive(control):
    """(message, files), or (None, []) at the end of the socket."""
    data, fds, _, _ = socket.recv_fds(control, MESSAGE_LIMIT, FDS_LIMIT, socket.MSG_CMSG_CLOEXEC)
    if not data:
        return None, fds
    return json.loads(data), fds


def identity(path):
    try:
        status = os.stat(path)
    except OSError:
        return None
    return status.st_dev, status.st_ino


SIGNALS = [number for number in signal.valid_signals() if number not in (signal.SIGKILL, signal.SIGSTOP)]


def start_spawned(message, fds, env, devnull, homes):
    """Spawns the run's first process the quick way (see above): (pid, None),
    or (None, why it could not start)."""
    stdin, stdout, groups = fds[0], fds[1], fds[2:]
    argv = [os.fsencode(argument) for argument in message["argv"]]
    soft, hard = resource.getrlimit(resource.RLIMIT_CPU)
    try:
        for group in groups:
            os.write(group, b"0")
        os.chdir(os.fsencode(message["cwd"]))
        resource.setrlimit(resource.RLIMIT_CPU, (message["rlimits"][0], hard))
        pid = os.posix_spawnp(argv[0], argv, env, setsid=True, setsigdef=SIGNALS,
                              file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0), (os.POSIX_SPAWN_DUP2, stdout, 1),
                                            (os.POSIX_SPAWN_DUP2, devnull, 2)])
        return pid, None
    except OSError as error:
        return None, os.strerror(error.errno or errno.EIO)
    finally:
        resource.setrlimit(resource.RLIMIT_CPU, (soft, hard))
        for home in homes:
            os.write(home, b"0")
        os.chdir("/")


def start_forked(message, fds, env, devnull):
    """Forks and execs the run's first process in a session of its own, in
    the run's groups, with its limits and the signals at their defaults:
    (pid, None), or (None, why it could not start)."""
    stdin, stdout = fds[0], fds[1]
    report = fds[2] if message["report"] else None
    groups = fds[3 if message["report"] else 2:]
    cpu, address_space = message["rlimits"]
    argv = [os.fsencode(argument) for argument in message["argv"]]
    cwd = os.fsencode(message["cwd"])
    failure_read, failure_write = os.pipe2(os.O_CLOEXEC)
    pid = os.fork()
    if pid == 0:
        try:
            os.setsid()
            for group in groups:
                os.write(group, b"0")
            resource.setrlimit(resource.RLIMIT_CPU, (cpu, cpu))
            if address_space is not None:
                resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
            for number in SIGNALS:
                try:
                    signal.signal(number, signal.SIG_DFL)
                except (OSError, ValueError):
                    pass
            os.dup2(stdin, 0)
            os.dup2(stdout, 1)
            os.dup2(devnull, 2)
            if report is not None:
                os.dup2(report, REPORT_FD)
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        except OSError as error:
            os.write(failure_write, str(error.errno or errno.EIO).encode())
        except BaseException:  # noqa: BLE001 -- nothing may run on in this copy of the init
            os.write(failure_write, str(errno.EIO).encode())
        finally:
            os._exit(127)
    os.close(failure_write)
    said = b""
    while True:
        chunk = os.read(failure_read, 64)
        if not chunk:
            break
        said += chunk
    os.close(failure_read)
    if said:
        os.waitpid(pid, 0)
        return None, os.strerror(int(said))
    return pid, None


def end_all():
    """Kills every other process of the sandbox and reaps it: orphans come to
    process 1, so when it has no child left, none is left at all."""
    while True:
        try:
            os.kill(-1, signal.SIGKILL)
        except ProcessLookupError:
            pass
        try:
            os.waitpid(-1, 0)
        except ChildProcessError:
            return
        except InterruptedError:
            pass


def empty(folder_fd, device):
    """Removes what lies in a folder of the private /tmp, never crossing into
    a folder bound from outside (another file system); a folder that holds
    one stays."""
    for entry in os.scandir(folder_fd):
        status = entry.stat(follow_symlinks=False)
        if status.st_dev != device:
            continue
        if stat.S_ISDIR(status.st_mode):
            os.chmod(entry.name, 0o700, dir_fd=folder_fd)      # no process is left to swap it for a link
            inner = os.open(entry.name, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW, dir_fd=folder_fd)
            try:
                empty(inner, device)
            finally:
                os.close(inner)
            try:
                os.rmdir(entry.name, dir_fd=folder_fd)
            except OSError as error:
                if error.errno not in (errno.ENOTEMPTY, errno.EBUSY):
                    raise
        else:
            os.unlink(entry.name, dir_fd=folder_fd)


def remove_ipc():
    """Removes the System V shared memory, semaphores and message queues the
    run made; they would outlive it in the sandbox's IPC namespace."""
    for kind in SYSVIPC:
        with open(f"/proc/sysvipc/{kind}") as file:
            identifiers = [int(line.split()[1]) for line in file.read().splitlines()[1:] if line.strip()]
        for identifier in identifiers:
            if kind == "shm":
                done = libc.shmctl(identifier, IPC_RMID, None)
            elif kind == "sem":
                done = libc.semctl(identifier, 0, IPC_RMID)
            else:
                done = libc.msgctl(identifier, IPC_RMID, None)
            if done != 0 and ctypes.get_errno() not in (errno.EINVAL, errno.EIDRM):
                raise OSError(ctypes.get_errno(), f"cannot remove {kind} {identifier}")


def clean(kept):
    """Leaves the sandbox as the next run needs it; the reason when it cannot."""
    try:
        tmp = os.open(TMP, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW)
        try:
            empty(tmp, os.fstat(tmp).st_dev)
        finally:
            os.close(tmp)
        remove_ipc()
    except (OSError, RecursionError) as error:
        return f"cannot empty the sandbox: {error}"
    for path, was in kept.items():
        if identity(path) != was:
            return f"{path} is no longer the folder bound there"
    return None


def serve_run(control, message, fds, env, devnull, kept, homes):
    """One run, from its start to the report of its end."""
    quick = homes and message["groups"] and message["rlimits"][1] is None and not message["report"]
    try:
        if quick:
            pid, error = start_spawned(message, fds, env, devnull, homes)
        else:
            pid, error = start_forked(message, fds, env, devnull)
    finally:
        for fd in fds:
            os.close(fd)
    result = {"op": "ended", "status": None, "error": error, "cpu_seconds": None, "maxrss_kib": None}
    if pid is not None:
        pidfd = os.pidfd_open(pid)
        try:
            while True:
                ready, _, _ = select.select([control, pidfd], [], [])
                if pidfd in ready:
                    break
                asked, extra = receive(control)
                for fd in extra:
                    os.close(fd)
                if asked is None:
                    end_all()
                    sys.exit(0)
                if asked.get("op") == "kill":
                    os.kill(-1, signal.SIGKILL)
        finally:
            os.close(pidfd)
        _, status, usage = os.wait4(pid, 0)
        result.update(status=status, cpu_seconds=usage.ru_utime + usage.ru_stime, maxrss_kib=usage.ru_maxrss)
    result["own_maxrss_kib"] = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    end_all()
    result["tainted"] = clean(kept)
    send(control, result)


def main():
    control = socket.socket(fileno=int(sys.argv[1]))
    os.set_inheritable(control.fileno(), False)
    # Signals from the runs must not end the sandbox; process 1 ignores what it
    # does not handle, but Python handles an interrupt. Its own use of the
    # processor may pass the CPU limit it sets for a spawn.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGXCPU, signal.SIG_IGN)
    # Not dumpable: a run, with the same user, can neither trace this process
    # nor open its files through /proc.
    libc.prctl(PR_SET_DUMPABLE, 0, 0, 0, 0)
    kept = {path: identity(path) for path in sys.argv[2:]}
    devnull = os.open(os.devnull, os.O_RDWR | os.O_CLOEXEC)
    hello, homes = receive(control)
    if hello is None or hello.get("op") != "hello":
        return
    env = {os.fsencode(name): os.fsencode(value) for name, value in hello["env"].items()}
    # No file of this process's own is ever that large; its children inherit the limit.
    resource.setrlimit(resource.RLIMIT_FSIZE, (hello["file_size"], hello["file_size"]))
    for home in homes:
        os.write(home, b"0")
    tainted = clean(kept)
    send(control, {"op": "ready", "tainted": tainted})
    while True:
        message, fds = receive(control)
        if message is None:
            end_all()
            return
        if message.get("op") == "run":
            serve_run(control, message, fds, env, devnull, kept, homes)
        else:                 # a kill that came after its run had ended
            for fd in fds:
                os.close(fd)


if __name__ == "__main__":
    main()
