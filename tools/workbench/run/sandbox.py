"""The sandbox candidates run in, built on bubblewrap (bwrap). What a run
sees: the system's read-only folders that programs need (SYSTEM_FOLDERS,
and of /etc what the dynamic loader and the interpreters read), a minimal
/dev, its own /proc, the folders of interpreters that live elsewhere (a
virtual environment, a home), its own program read-only at /program, and,
made for each run by sandbox_run, a fresh /box holding only its input and
a fresh /tmp. Nothing else: not the set, not a home, not the checkout, not
another candidate's program or another run's files, no network (a network
namespace with nothing in it) and no socket of the machine.

Who it runs as: where the tool runs as root, bwrap starts as root with no
capability but those its process 1 needs to end the runs and to make each
box its own user (BOX_CAPABILITIES), and each box is a host user of its own
(UserClaim: a free uid from USER_BASE, held by a lock while the sandbox
lives); otherwise bwrap starts in a user namespace of the user's own, with
no capability, and each box is that user. Either way the candidate is user
1000 of a user namespace of its own run, with no capability and no way to
make another. Where it cannot start, no candidate runs (isolation.py)."""

import errno
import fcntl
import glob
import os
import pwd
import sys

SYSTEM_FOLDERS = ("/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32")
# Of /etc: the dynamic loader's cache and configuration, the alternatives
# that commands such as c++ and awk are links through, and the interpreters' own.
SYSTEM_ETC = ("ld.so.cache", "ld.so.conf", "ld.so.conf.d", "alternatives", "localtime", "python3*", "perl")
BASE = ("--unshare-pid", "--unshare-net", "--unshare-ipc", "--unshare-uts", "--die-with-parent",
        "--new-session", "--cap-drop", "ALL")
BOX_CAPABILITIES = ("CAP_KILL", "CAP_SETUID", "CAP_SETGID")
INSIDE_USER = 1000              # the sandbox's process 1 in a user namespace of the user's own
USER_BASE = 63000               # the first host uid a box of a root tool may have
USER_SLOTS = 1000
LOCKS = "/run/tambril-workbench"
PROGRAMS = "/.programs"         # where every candidate's folder is bound; a box shows only its own at /program
HELPERS = "/.sandbox"           # process 1's code and sandbox_run
SYSTEM_PYTHON = "/usr/bin/python3"


def in_system(path):
    """Whether path lies in a folder the sandbox shows anyway."""
    real = os.path.realpath(path)
    return any(real == folder or real.startswith(folder + "/")
               for folder in SYSTEM_FOLDERS + ("/etc", "/dev", "/proc"))


def system_binds():
    """The bwrap options that show the system's folders, and what of /etc
    programs need: each as it is on the host, a link where the host has a
    link (/bin -> usr/bin)."""
    etc = [path for pattern in SYSTEM_ETC for path in sorted(glob.glob(os.path.join("/etc", pattern)))]
    return [*as_on_host(SYSTEM_FOLDERS), "--dir", "/etc", *as_on_host(etc)]


def as_on_host(paths):
    options = []
    for path in paths:
        if os.path.islink(path):
            options += ["--symlink", os.readlink(path), path]
        elif os.path.exists(path):
            options += ["--ro-bind", path, path]
    return options


def interpreter():
    """The Python that runs the sandbox's process 1: the system's where there
    is one (nothing to bind), else this one, whose folder is bound."""
    if os.access(SYSTEM_PYTHON, os.X_OK):
        return SYSTEM_PYTHON, []
    return sys.executable, [os.path.realpath(sys.base_prefix)]


def command(program, init, helper, programs, shown, control_fd, user):
    """bwrap's argv for a sandbox whose process 1 is init (sandbox_init.py),
    with helper (sandbox_run) beside it, programs (the candidates' folders)
    bound at PROGRAMS and the folders shown read-only where they are."""
    python, python_folders = interpreter()
    options = [program, *BASE]
    if user is None:
        options += ["--unshare-user", "--uid", str(INSIDE_USER), "--gid", str(INSIDE_USER)]
    else:
        for capability in BOX_CAPABILITIES:
            options += ["--cap-add", capability]
    options += system_binds()
    options += ["--dev", "/dev", "--bind", "/proc", "/proc", "--dir", "/tmp", "--dir", "/box", "--dir", "/program",
                "--ro-bind", programs, PROGRAMS,
                "--ro-bind", init, f"{HELPERS}/sandbox_init.py", "--ro-bind", helper, f"{HELPERS}/sandbox_run"]
    made = set()
    for folder in dict.fromkeys(python_folders + list(shown)):
        # Its parents as folders anyone may pass through (bwrap would make them its own alone).
        names = folder.strip("/").split("/")[:-1]
        for ancestor in ("/" + "/".join(names[:depth]) for depth in range(1, len(names) + 1)):
            if ancestor not in made:
                made.add(ancestor)
                options += ["--perms", "0755", "--dir", ancestor]
        options += ["--ro-bind", folder, folder]
    return options + ["--chdir", "/", "--as-pid-1", "--", python, "-I", "-S", f"{HELPERS}/sandbox_init.py",
                      str(control_fd)]


def folders_to_show(argv):
    """What a command needs bound beside the system's folders: for each
    absolute path of argv outside them, the folder above its bin/ (an
    interpreter's prefix: /root/.pyenv/versions/3.11.7 for its bin/python3),
    or its own folder where it does not lie in a bin/; the file alone where
    that folder would be one at the top (/tmp, /opt), which would show too much."""
    shown = {}
    for argument in argv:
        if not os.path.isabs(argument) or not os.path.exists(argument) or in_system(argument):
            continue
        for path in dict.fromkeys([os.path.abspath(argument), os.path.realpath(argument)]):
            folder = os.path.dirname(path)
            if os.path.basename(folder) == "bin":
                folder = os.path.dirname(folder)
            if os.path.dirname(folder) == "/" or folder == "/":
                folder = path
            shown[folder] = None
    return list(shown)


class UserClaim:
    """A host uid of a box's own, held by a lock on a file only root may
    open, so that two tools running at once never share one."""

    def __init__(self):
        os.makedirs(LOCKS, mode=0o700, exist_ok=True)
        self.fd = None
        for uid in range(USER_BASE, USER_BASE + USER_SLOTS):
            try:
                pwd.getpwuid(uid)
                continue                   # a user of the machine's own
            except KeyError:
                pass
            fd = os.open(os.path.join(LOCKS, f"box-{uid}.lock"), os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o600)
            try:
                fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except OSError as error:
                os.close(fd)
                if error.errno in (errno.EWOULDBLOCK, errno.EAGAIN):
                    continue
                raise
            self.fd, self.uid = fd, uid
            return
        raise OSError(errno.EUSERS, f"no free box user from {USER_BASE} to {USER_BASE + USER_SLOTS - 1}")

    def release(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None
