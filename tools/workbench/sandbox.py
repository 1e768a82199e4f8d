"""The sandbox a candidate runs in, built on bubblewrap (bwrap): the whole
file system read-only but the run's scratch folder, a private /tmp of a
bounded size, a minimal /dev, no network (a network namespace of its own
with nothing in it), and a process namespace of its own whose processes all
end when the candidate's first process ends or when the tool that started
it dies (--die-with-parent), even one that left its session.

probe() starts bwrap once on a trivial command; where it is missing or
cannot make the namespaces (no user namespaces for this user), it says why,
and the candidates run without it."""

import shutil
import subprocess

BWRAP = "bwrap"
PROBE_TIMEOUT = 30          # seconds: a probe that takes longer counts as a failure
BASE = ("--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc",
        "--unshare-pid", "--unshare-net", "--unshare-ipc", "--unshare-uts", "--die-with-parent")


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


def command(program, folder, tmp_bytes, binds, argv):
    """argv run by bwrap in the sandbox, with folder (the run's scratch
    folder, which may lie under /tmp) its only writable place beside its
    private /tmp, and its working folder; binds are more bwrap mount options
    (folders under /tmp that must stay visible, read-only)."""
    return [program, *BASE, "--size", str(tmp_bytes), "--tmpfs", "/tmp", "--remount-ro", "/dev", *binds,
            "--bind", folder, folder, "--chdir", folder, "--", *argv]
