"""Debian's Orca, listening on a test's own accessibility bus, and what it says.

Orca speaks through a speech-dispatcher of the test's own, with the dummy output module, so
nothing reaches a sound card; what Orca sends to be spoken is read from speech-dispatcher's log
("Queueing message |...|"), line by line as it grows. (Orca's own debug record would say the
same, but Orca writes it through a buffer that it does not empty until it ends.) Its settings, caches and sockets live in a
folder of the test's own, so no user's screen reader settings change what it says.

    from orca_session import start_orca, missing_tool
    speech = start_orca(processes, environment, folder)
    speech.wait_for_words(["最终钢筋面积 508.92"])

Usage on its own: orca_session.py --probe, which only tells whether the tools are there.
"""

import html
import os
import re
import shutil
import subprocess
import sys
import time

# Orca starts in a few seconds; on a busy 2-core machine it may take longer. These bound hangs.
ORCA_READY_SECONDS = 60
SPOKEN_SECONDS = 15

SPOKEN = re.compile(r"Queueing message \|(.*)\| with priority")
# Orca sends SSML: <speak> with a <mark/> before each word.
MARKUP = re.compile(r"<[^>]*>")


def missing_tool():
    """The first tool the Orca tests need that is not installed, or None."""
    for tool in ("orca", "speech-dispatcher"):
        if not shutil.which(tool):
            return tool
    if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_dummy"):
        return "speech-dispatcher's dummy module"
    return None


class Speech:
    """What Orca has sent to be spoken, in order."""

    def __init__(self, record):
        self.record = record
        self.heard = []
        self.read_up_to = 0

    def update(self):
        try:
            with open(self.record, encoding="utf-8", errors="replace") as lines:
                lines.seek(self.read_up_to)
                chunk = lines.read()
        except FileNotFoundError:
            return self.heard
        # Only whole lines: Orca may be in the middle of writing one.
        whole = chunk.rfind("\n") + 1
        self.read_up_to += len(chunk[:whole].encode("utf-8"))
        for line in chunk[:whole].splitlines():
            found = SPOKEN.search(line)
            said = found and html.unescape(MARKUP.sub("", found.group(1))).strip()
            if said:
                self.heard.append(said)
        return self.heard

    def mark(self):
        """Where the next utterances will start in the list of what was heard."""
        return len(self.update())

    def since(self, start):
        return self.update()[start:]

    def wait_for(self, condition, start, limit=SPOKEN_SECONDS):
        """Polls what was heard since start until the condition holds of it or the limit
        passes; returns the utterances heard since start."""
        deadline = time.monotonic() + limit
        while True:
            heard = self.since(start)
            if condition(heard) or time.monotonic() > deadline:
                return heard
            time.sleep(0.05)


def speech_dispatcher_config(folder, home):
    """A configuration folder in which the dummy module is the only voice, its sound going to
    libao's null driver: speech-dispatcher gives up where no sound device opens."""
    config = os.path.join(folder, "speech-dispatcher")
    log = os.path.join(folder, "speechd-log")
    for path in (os.path.join(config, "modules"), log):
        os.makedirs(path, exist_ok=True)
    with open(os.path.join(config, "speechd.conf"), "w", encoding="utf-8") as conf:
        conf.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n'
                   f'AudioOutputMethod "libao"\nLogDir "{log}"\nLogLevel 5\n')
    with open(os.path.join(home, ".libao"), "w", encoding="utf-8") as libao:
        libao.write("default_driver=null\n")
    return config


def start_orca(processes, environment, folder):
    """Starts speech-dispatcher and Orca on the environment's session and accessibility bus,
    all their files under folder. Returns the Speech that Orca's record shows, once Orca is
    listening, or raises RuntimeError."""
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    for path in (home, runtime):
        os.makedirs(path, mode=0o700, exist_ok=True)
    socket = os.path.join(runtime, "speechd.sock")
    environment = dict(environment, HOME=home, XDG_RUNTIME_DIR=runtime,
                       XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"),
                       SPEECHD_ADDRESS="unix_socket:" + socket, GSETTINGS_BACKEND="memory",
                       LANG="C.UTF-8")
    for variable in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
        environment.pop(variable, None)
    processes.start(["speech-dispatcher", "--run-single", "--timeout", "0",
                     "--communication-method", "unix_socket", "--socket-path", socket,
                     "--config-dir", speech_dispatcher_config(folder, home)],
                    env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    record = os.path.join(folder, "speechd-log", "speech-dispatcher.log")
    prefs = os.path.join(folder, "orca-prefs")
    os.makedirs(prefs, exist_ok=True)
    processes.start(["orca", "--replace", "--user-prefs", prefs],
                    env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    speech = Speech(record)
    deadline = time.monotonic() + ORCA_READY_SECONDS
    # Orca greets the desktop once it listens to the bus ("Screen reader on").
    while not speech.update() and time.monotonic() < deadline:
        time.sleep(0.1)
    if not speech.heard:
        raise RuntimeError("Orca did not start speaking")
    return speech


if __name__ == "__main__":
    if sys.argv[1:] == ["--probe"]:
        tool = missing_tool()
        print(f"missing: {tool}" if tool else "ready")
        sys.exit(77 if tool else 0)
    print(__doc__)
    sys.exit(2)
