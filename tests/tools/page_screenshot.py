"""A page as a person sees it: headless Chromium's screenshot of an HTML
file (and the browser itself for page_layout.py), and tesseract's reading of
the text in a picture.

Both run with a fresh home and profile under the caller's scratch folder, so
nothing is written into the user's folders, and with no network to reach.
"""

import os
import signal
import subprocess
import tempfile

CHROMIUM = "/usr/bin/chromium"
TESSERACT = "/usr/bin/tesseract"
# Chromium's own sandbox cannot start as root; any other user keeps it.
BROWSER_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--hide-scrollbars", "--force-device-scale-factor=1", "--force-color-profile=srgb",
                 "--proxy-server=127.0.0.1:9",
                 "--proxy-bypass-list=<-loopback>"] + (["--no-sandbox"] if os.geteuid() == 0 else [])
TIMEOUT = 60


def scratch_environment(scratch):
    home = os.path.join(scratch, "home")
    os.makedirs(home, exist_ok=True)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"), OMP_THREAD_LIMIT="1")
    environment.pop("DISPLAY", None)
    environment.pop("WAYLAND_DISPLAY", None)
    return environment


def run(command, scratch):
    """Runs a command in a process group of its own; AssertionError when it
    runs over its time (a page that waits on a script, say), after stopping
    the whole group."""
    try:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, env=scratch_environment(scratch), cwd=scratch,
                                   start_new_session=True)
    except FileNotFoundError:
        raise SystemExit(f"{command[0]} is missing (bash scripts/install-deps.sh installs it)")
    try:
        stdout, stderr = process.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        raise AssertionError(f"{os.path.basename(command[0])} did not finish within {TIMEOUT} s")
    return subprocess.CompletedProcess(command, process.returncode, stdout, stderr)


def browse(html_path, scratch, width, height, *what):
    """Chromium, with a fresh profile, on html_path in a window of width x
    height, doing what the flags in `what` ask (--screenshot=PNG, --dump-dom)."""
    profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
    command = [CHROMIUM, *BROWSER_FLAGS, f"--user-data-dir={profile}", f"--window-size={width},{height}", *what,
               "file://" + os.path.abspath(html_path)]
    return run(command, scratch)


def screenshot(html_path, png_path, scratch, width, height):
    """Renders html_path in a window of width x height into png_path."""
    result = browse(html_path, scratch, width, height, f"--screenshot={png_path}")
    if not os.path.isfile(png_path):
        raise AssertionError(f"chromium wrote no screenshot (status {result.returncode}): "
                             + result.stderr.decode(errors="replace")[-2000:])


def read_text(ppm_bytes, scratch, layout=3):
    """The text tesseract reads in a picture given as PPM bytes; layout is its
    page segmentation mode (3 finds columns, 6 reads one block line by line)."""
    path = os.path.join(scratch, "ocr.ppm")
    with open(path, "wb") as file:
        file.write(ppm_bytes)
    result = run([TESSERACT, path, "stdout", "--psm", str(layout), "-l", "eng"], scratch)
    if result.returncode != 0:
        raise AssertionError("tesseract failed: " + result.stderr.decode(errors="replace")[-2000:])
    return result.stdout.decode(errors="replace")
