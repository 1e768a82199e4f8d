"""How a run of a setter tool ends on SIGINT, SIGTERM or SIGHUP (Ctrl-C, a
kill, a closed terminal): everything it started is ended, its scratch
folders removed, one line says so, and the exit status is 128 + the
signal's number.

run() installs the handlers once, for the whole run. The first signal is
recorded and raised as Interrupted in the main thread, wherever it is; the
later ones change nothing, so that cleaning up is never cut short. Each
layer on the way out ends what it started (stop_all()) and removes what it
made (cleaning()); a step that makes something and records it where the
cleaning finds it runs under held(), which lets the signal in only at its
end. A signal that was ignored when the tool started (nohup) stays ignored."""

import contextlib
import os
import select
import signal
import sys
import threading
import time

from .errors import Interrupted
from .progress import end_line

HANDLED = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
SWEEP_EVERY = 0.05        # seconds between two sweeps while threads finish their step
EXIT_WAIT = 2.0           # seconds for the killed processes to end before their folders go

_received = None          # the number of the first signal, once one has come
_holding = 0              # the main thread's held() blocks open
_deferred = False         # a signal came inside them: raised at their end
_finished = False         # the run is over: a signal comes too late to stop anything
_stops = []               # each part's stop: ends what it runs, refuses to start more


def received():
    """The number of the signal that ends the run, or None."""
    return _received


def _arrived(number, frame):
    global _received, _deferred
    if _received is not None or _finished:
        return
    _received = number
    if _holding:
        _deferred = True
        return
    raise Interrupted(number)


def install():
    handled = [number for number in HANDLED if signal.getsignal(number) != signal.SIG_IGN]
    for number in handled:
        signal.signal(number, _arrived)
    if handled:
        hand_on_to_main_thread()


def hand_on_to_main_thread():
    """The kernel may give a signal to any thread, and the handler then runs
    only when the main thread next runs Python code, which it does not for
    as long as it waits on a lock or a process (two signals at once: the
    other thread may take both). Every signal also writes its number into a
    pipe; a thread reading it sends the first one to the main thread itself."""
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    signal.set_wakeup_fd(write_end, warn_on_full_buffer=False)
    main = threading.main_thread().ident

    def hand_on():
        number = os.read(read_end, 1)[0]
        with contextlib.suppress(OSError):       # the run has ended meanwhile
            signal.pthread_kill(main, number)

    threading.Thread(target=hand_on, name="signals", daemon=True).start()


class held:
    """A block that the signal does not cut in two (the main thread's; other
    threads never see it): it is raised at the block's end."""

    def __enter__(self):
        global _holding
        if threading.current_thread() is threading.main_thread():
            _holding += 1
        return self

    def __exit__(self, kind, value, traceback):
        global _holding, _deferred
        if threading.current_thread() is threading.main_thread():
            _holding -= 1
            if _deferred and not _holding and kind is None:
                _deferred = False
                raise Interrupted(_received)
        return False


class finishing(held):
    """The step that completes the run (a set put in place whole): a signal
    that comes inside it, or after it, is too late to stop anything and
    changes nothing; unless the step fails, which the signal then ends."""

    def __exit__(self, kind, value, traceback):
        global _deferred, _received, _finished
        if kind is None and threading.current_thread() is threading.main_thread():
            _finished = True
            if _deferred:
                _deferred, _received = False, None
        return super().__exit__(kind, value, traceback)


@contextlib.contextmanager
def cleaning():
    """A block that removes what the run made: held, and after a signal
    everything the run started is ended first, so that nothing writes into
    a folder being removed."""
    with held():
        if _received is not None:
            stop_all()
        yield


def check():
    """Interrupted when a signal has come: for a fault that may be its
    consequence (a killed sandbox), which must not be reported as one."""
    if _received is not None:
        raise Interrupted(_received)


def on_stop(stop):
    """stop() is called when the run ends on a signal."""
    _stops.append(stop)


def stop_all(threads=()):
    """Ends everything the run started: each part's stop, then every process
    this one started, with its group, again and again until threads have
    ended their step (one may start a process between two steps)."""
    for stop in list(_stops):
        stop()
    while True:
        end_children()
        for thread in threads:
            thread.join(SWEEP_EVERY / len(threads))
        if not any(thread.is_alive() for thread in threads):
            return


def kill_group(pid):
    """Kills the process group that pid leads (the one way every tool does);
    gone already is fine."""
    with contextlib.suppress(OSError):
        os.killpg(pid, signal.SIGKILL)


def children():
    """(process id, its group's id) of each process this one started that
    is still there: it cannot be another's, as it is not reaped."""
    found, me = [], os.getpid()
    try:
        names = os.listdir("/proc")
    except OSError:
        return found
    for name in names:
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", "rb") as file:
                fields = file.read().rsplit(b")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if int(fields[1]) == me:
            found.append((int(name), int(fields[2])))
    return found


def end_children():
    """Kills every process this one started, and the group of each that
    leads its own (what it started too), then waits a moment for them to end."""
    killed = []
    for pid, group in children():
        with contextlib.suppress(OSError):
            if group == pid:
                kill_group(pid)
            else:
                os.kill(pid, signal.SIGKILL)
            killed.append(os.pidfd_open(pid))
    deadline = time.monotonic() + EXIT_WAIT
    for fd in killed:
        try:
            select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        finally:
            os.close(fd)


def run(prog, body, *arguments):
    """body(*arguments)'s exit status; on a signal, once everything it
    started has ended, one line on standard error and 128 + the signal's
    number."""
    global _finished
    install()
    after = None
    try:
        status = body(*arguments)
        if _received is None:
            _finished = True
            return status
    except BaseException as stop:     # whatever the signal made of the run's end
        if _received is None:
            raise
        after = stop.after if isinstance(stop, Interrupted) else None
    stop_all()
    with contextlib.suppress(OSError):        # a terminal that hung up takes no more lines
        end_line()
        name = signal.Signals(_received).name
        sys.stderr.write(f"{prog}: interrupted by {name}" + (f" after {after}" if after else "") + "\n")
        sys.stderr.flush()
    return 128 + _received
