"""Control groups for candidate runs: one group a run, which measures the CPU
time and the peak memory of every process of the run, enforces the memory
limit (a run past it is stopped by the kernel there), caps its processes,
and ends every process left in it, even one that left its session.

Both layouts the kernel offers are used: cgroup v2, and v1's memory, cpuacct
and pids hierarchies. A tool may use them where it can make a child of its
own group and move a process into it: as root, or in a group delegated to
its user. find() tries once; None means the runs are measured by the
kernel's accounting of reaped children instead.

Setting TAMBRIL_NO_CGROUP=1 in the environment makes find() give None: the
tools then measure and limit as where no group can be made."""

import contextlib
import itertools
import os
import signal
import time

V1_CONTROLLERS = ("memory", "cpuacct", "pids")
NO_CGROUP = "TAMBRIL_NO_CGROUP"


def own_groups():
    """{controller or "" for v2: the group path} of this process."""
    groups = {}
    with contextlib.suppress(OSError, ValueError), open("/proc/self/cgroup") as file:
        for line in file:
            number, controllers, path = line.rstrip("\n").split(":", 2)
            for controller in controllers.split(",") if controllers else [""]:
                groups[controller] = path
    return groups


def mounts():
    """[(file system type, mount root, mount point, super options)] of the cgroup file systems."""
    found = []
    with contextlib.suppress(OSError, ValueError), open("/proc/self/mountinfo") as file:
        for line in file:
            fields = line.split()
            dash = fields.index("-")
            kind = fields[dash + 1]
            if kind in ("cgroup", "cgroup2"):
                found.append((kind, fields[3], fields[4].replace("\\040", " "), fields[dash + 3]))
    return found


def folder_of(root, point, group):
    """The folder of group under a mount of the hierarchy at root, or None."""
    if root != "/" and group != root and not group.startswith(root + "/"):
        return None
    return os.path.join(point, group[len(root):].lstrip("/"))


def write(path, text):
    with open(path, "w") as file:
        file.write(text)


def read(path):
    try:
        with open(path) as file:
            return file.read()
    except OSError:
        return None


def number(path):
    text = read(path)
    try:
        return int(text.split()[0]) if text else None
    except ValueError:
        return None


def keyed(path, key):
    """The value of one 'key value' line of a flat keyed file, or None."""
    for line in (read(path) or "").splitlines():
        name, _, value = line.partition(" ")
        if name == key and value.strip().isdigit():
            return int(value)
    return None


HOME_NAME = "sandboxes"


class Layout:
    """The folders under which this tool makes its run groups: one parent
    group of its own (removed at the end) for each hierarchy used."""

    names = itertools.count(1)

    def __init__(self, version, parents):
        self.version = version          # "cgroup v2" or "cgroup v1"
        self.parents = parents          # {controller or "": the tool's parent group folder}
        self.home = None                # the sandboxes' group, a RunGroup without limits

    def new_group(self, memory_bytes, processes):
        """A fresh group for one run with its limits set; OSError when it cannot be made."""
        name = f"run-{next(self.names)}"
        group = RunGroup(self.version, {key: os.path.join(parent, name) for key, parent in self.parents.items()})
        try:
            for folder in group.folders.values():
                os.mkdir(folder)
            group.set_limits(memory_bytes, processes)
            return group
        except OSError:
            group.remove()     # the folders not made are skipped
            raise

    def home_files(self):
        """The cgroup.procs files of a group without limits beside the runs'
        groups, made on the first call: where a sandbox's process 1 lives
        (under cgroup v2 a group with children may hold no process)."""
        if self.home is None:
            home = RunGroup(self.version, {key: os.path.join(parent, HOME_NAME)
                                           for key, parent in self.parents.items()})
            for folder in home.folders.values():
                os.makedirs(folder, exist_ok=True)
            self.home = home
        return self.home.join_files()

    def close(self):
        if self.home:
            self.home.remove()
        for parent in self.parents.values():
            remove_folder(parent)


class RunGroup:
    """One run's group: the files a trampoline writes to join it, and what it measured."""

    def __init__(self, version, folders):
        self.version, self.folders = version, folders

    def join_files(self):
        """The cgroup.procs files a process writes 0 into to join the group."""
        return [os.path.join(folder, "cgroup.procs") for folder in self.folders.values()]

    def path(self, controller, name):
        return os.path.join(self.folders["" if self.version == "cgroup v2" else controller], name)

    def set_limits(self, memory_bytes, processes):
        if self.version == "cgroup v2":
            write(self.path("", "memory.max"), str(memory_bytes))
            with contextlib.suppress(OSError):
                write(self.path("", "memory.swap.max"), "0")    # a run's memory stays resident, as measured
            if os.path.exists(self.path("", "pids.max")):
                write(self.path("", "pids.max"), str(processes))
        else:
            write(self.path("memory", "memory.limit_in_bytes"), str(memory_bytes))
            with contextlib.suppress(OSError):
                write(self.path("memory", "memory.memsw.limit_in_bytes"), str(memory_bytes))
            if "pids" in self.folders:
                write(self.path("pids", "pids.max"), str(processes))

    def cpu_seconds(self):
        """CPU time, user and system, of every process that ran in the group."""
        if self.version == "cgroup v2":
            usec = keyed(self.path("", "cpu.stat"), "usage_usec")
            return None if usec is None else usec / 1e6
        nanoseconds = number(self.path("cpuacct", "cpuacct.usage"))
        return None if nanoseconds is None else nanoseconds / 1e9

    def peak_kib(self):
        """Peak memory charged to the group: its processes' resident pages,
        the kernel's for them, and the files they wrote that stay in memory."""
        name = "memory.peak" if self.version == "cgroup v2" else "memory.max_usage_in_bytes"
        peak = number(self.path("memory", name))
        return None if peak is None else peak >> 10

    def out_of_memory(self):
        """Whether the kernel killed a process of the run at the memory limit."""
        if self.version == "cgroup v2":
            kills = keyed(self.path("", "memory.events"), "oom_kill")
        else:
            kills = keyed(self.path("memory", "memory.oom_control"), "oom_kill")
            if kills is None:                      # kernels before 4.13 do not count kills
                kills = number(self.path("memory", "memory.failcnt"))
        return bool(kills)

    def end_all(self):
        """Kills every process still in the group, until none is left."""
        procs = self.path("memory" if "memory" in self.folders else "pids", "cgroup.procs")
        kill_file = self.path("", "cgroup.kill") if self.version == "cgroup v2" else None
        for _ in range(200):
            pids = [int(pid) for pid in (read(procs) or "").split() if pid.isdigit()]
            if not pids:
                return
            if kill_file and os.path.exists(kill_file):
                try:
                    write(kill_file, "1")
                except OSError:
                    kill_file = None
            for pid in pids:
                with contextlib.suppress(OSError):
                    os.kill(pid, signal.SIGKILL)
            time.sleep(0.005)

    def remove(self):
        self.end_all()
        for folder in self.folders.values():
            remove_folder(folder)


def remove_folder(folder):
    """rmdir of a group, tried again while its last processes are being reaped."""
    for _ in range(100):
        try:
            os.rmdir(folder)
            return
        except FileNotFoundError:
            return
        except OSError:
            time.sleep(0.01)


def find():
    """The Layout this tool can make run groups in, or None."""
    if os.environ.get(NO_CGROUP):
        return None
    groups, found = own_groups(), mounts()
    return v2_layout(groups, found) or v1_layout(groups, found)


def v2_layout(groups, found):
    if "" not in groups:
        return None
    for kind, root, point, _ in found:
        if kind != "cgroup2":
            continue
        folder = folder_of(root, point, groups[""])
        if folder is None:
            continue
        controllers = (read(os.path.join(folder, "cgroup.controllers")) or "").split()
        if "memory" not in controllers:
            return None
        try:
            enable_controllers(folder)   # refused (EBUSY) where this group holds processes, unless it is the root
            parent = make_parent(folder)
        except OSError:
            return None
        try:
            enable_controllers(parent)   # which passes them on to each run's group
        except OSError:
            remove_folder(parent)
            return None
        return checked(Layout("cgroup v2", {"": parent}))
    return None


def enable_controllers(folder):
    """Passes the controllers a run's group needs on to the children of folder."""
    controllers = (read(os.path.join(folder, "cgroup.controllers")) or "").split()
    enabled = (read(os.path.join(folder, "cgroup.subtree_control")) or "").split()
    wanted = [name for name in ("memory", "pids", "cpu") if name in controllers and name not in enabled]
    if wanted:
        write(os.path.join(folder, "cgroup.subtree_control"), " ".join("+" + name for name in wanted))


def v1_layout(groups, found):
    parents = {}
    for controller in V1_CONTROLLERS:
        if controller not in groups:
            continue
        for kind, root, point, options in found:
            if kind == "cgroup" and controller in options.split(","):
                folder = folder_of(root, point, groups[controller])
                if folder is None:
                    continue
                with contextlib.suppress(OSError):
                    parents[controller] = make_parent(folder)
                break
    if "memory" not in parents or "cpuacct" not in parents:
        for parent in parents.values():
            remove_folder(parent)
        return None
    return checked(Layout("cgroup v1", parents))


PARENT_PREFIX = "tambril-workbench-"


def make_parent(folder):
    remove_stale(folder)
    parent = os.path.join(folder, f"{PARENT_PREFIX}{os.getpid()}")
    os.mkdir(parent)
    return parent


def remove_stale(folder):
    """Removes the groups that a tool killed before its end left behind
    (its runs' processes ended with it: the sandbox dies with its parent)."""
    try:
        names = [name for name in os.listdir(folder) if name.startswith(PARENT_PREFIX)]
    except OSError:
        return
    for name in names:
        pid = name[len(PARENT_PREFIX):]
        if not pid.isdigit() or os.path.exists(f"/proc/{pid}"):
            continue
        with contextlib.suppress(OSError):      # a group that cannot be read or removed stays
            for run in [entry.path for entry in os.scandir(os.path.join(folder, name)) if entry.is_dir()]:
                with contextlib.suppress(OSError):
                    os.rmdir(run)
            os.rmdir(os.path.join(folder, name))


def checked(layout):
    """The layout when a run group can be made in it, with its limits set."""
    try:
        layout.new_group(64 << 20, 16).remove()
        return layout
    except OSError:
        layout.close()
        return None
