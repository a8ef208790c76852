"""The one way the tests of the real program, and the start-up benchmark, get an X server of their
own: an Xvfb on a display number that it picks itself and tells once it is ready (-displayfd), so
that two runs side by side never meet.

    from xvfb import start_xvfb          (tests/ on sys.path)
    server, display = start_xvfb()       the caller ends the server when it is done
"""

import os
import shutil
import subprocess
import time

READY_SECONDS = 20  # bounds a hang only: Xvfb is ready in well under a second


def start_xvfb(*arguments, screen="1024x768x24"):
    """Starts Xvfb with a screen of the given size and depth, and any further arguments of its
    own (such as "-dpi", "144"). Returns the process and its display name (":N"). Raises
    FileNotFoundError where Xvfb is not installed and RuntimeError where it does not start."""
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        raise FileNotFoundError("Xvfb is not installed")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        [xvfb, "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
         "-noreset", *arguments],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + READY_SECONDS
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        server.wait()
        raise RuntimeError("Xvfb did not tell its display")
    return server, ":" + number.decode().strip()
