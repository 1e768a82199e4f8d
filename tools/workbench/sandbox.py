"""The sandbox candidates run in, built on bubblewrap (bwrap): the whole
file system read-only but the runs' scratch folder, a private /tmp of a
bounded size, a minimal /dev, no network (a network namespace of its own
with nothing in it), no capabilities (bwrap started by root would keep
them, and with them the right to mount the file system writable again), and
a process namespace of its own that ends when the tool that started it dies
(--die-with-parent). Its process 1 is the tool's own (sandbox_init.py), which
runs one candidate after another and ends every process a run left, even
one that left its session, before the next (sandboxed.py).

probe() starts bwrap once on a trivial command; where it is missing or
cannot make the namespaces (no user namespaces for this user), it says why,
and the candidates run without it."""

import shutil
import subprocess

BWRAP = "bwrap"
PROBE_TIMEOUT = 30          # seconds: a probe that takes longer counts as a failure
BASE = ("--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc", "--unshare-pid", "--unshare-net",
        "--unshare-ipc", "--unshare-uts", "--die-with-parent", "--cap-drop", "ALL")


def probe():
    """(the bwrap program, None) when it can start a sandbox here, or (None, why not)."""
    program = shutil.which(BWRAP)
    if program is None:
        return None, "bubblewrap (bwrap) is not installed"
    try:
        run = subprocess.run([program, *BASE, "--", "/bin/sh", "-c", "exit 0"], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=PROBE_TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, f"bwrap did not start a sandbox within {PROBE_TIMEOUT} s"
    except OSError as error:
        return None, f"bwrap cannot be started: {error.strerror}"
    if run.returncode != 0:
        said = run.stderr.decode("utf-8", "replace").strip().splitlines()
        return None, "bwrap cannot make a sandbox here" + (f" ({said[-1]})" if said else "")
    return program, None


def command(program, folder, tmp_bytes, shown, argv):
    """argv run by bwrap as process 1 of the sandbox, with folder (the
    scratch folder of its runs, which may lie under /tmp) its only writable
    place beside its private /tmp, and its working folder; shown are folders
    under /tmp that must stay visible, read-only."""
    binds = [option for path in shown for option in ("--ro-bind", path, path)]
    return [program, *BASE, "--as-pid-1", "--size", str(tmp_bytes), "--tmpfs", "/tmp", "--remount-ro", "/dev",
            *binds, "--bind", folder, folder, "--chdir", folder, "--", *argv]
