"""Debian's Orca, listening on a test's own accessibility bus, and what it says.

Orca speaks through a speech-dispatcher of the test's own, with the dummy output module, so
nothing reaches a sound card; what Orca sends to be spoken is read from speech-dispatcher's log
("Queueing message |...|"), line by line as it grows. (Orca's own debug record would say the
same, but Orca writes it through a buffer that it does not empty until it ends.) Its settings, caches and sockets live in a
folder of the test's own, so no user's screen reader settings change what it says.

    from orca_session import ready_orca_session, start_spoken_desktop
    launcher = ready_orca_session()
    environment, atspi, speech = start_spoken_desktop(processes, launcher, folder)
    speech.wait_for_words(["最终钢筋面积 508.92"])
"""

import html
import os
import re
import shutil
import subprocess
import time

# Orca starts in a few seconds; on a busy 2-core machine it may take longer. These bound hangs.
ORCA_READY_SECONDS = 60
# One Orca of a user runs at a time: another test's may have to end first.
ORCA_WAIT_SECONDS = 180
SPOKEN_SECONDS = 15
MISSED_SECONDS = 2

# The numbers in an utterance, each whole: "508.92", "-2.356E+10".
NUMBER = re.compile(r"[-+]?\d+(?:\.\d+)?(?:E[-+]?\d+)?")
# What Orca says of the keys that it echoes.
KEY_ECHOES = {"tab", "space", "shift", "left shift", "right shift", "return", "enter"}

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


def ready_orca_session():
    """ready_session's launcher, once Orca and speech-dispatcher's dummy output are there too."""
    from atspi_session import ready_session, skip
    launcher = ready_session()
    tool = missing_tool()
    if tool:
        skip(f"{tool} is not installed")
    return launcher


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


def numbers(utterance):
    return NUMBER.findall(utterance)


class Tour:
    """Keys pressed into an X window one step at a time, each step waiting until Orca has said
    the words it must; then what was heard in each step, from the echo of its key up to the next
    step, is checked."""

    def __init__(self, speech, names):
        self.speech = speech
        self.names = names
        self.missed = False
        self.steps = []  # (what is checked, where the step's utterances start)

    def _key(self, key, what, expected):
        mark = self.speech.mark()
        subprocess.run(["xdotool", "key", key], check=True)
        heard = self.speech.wait_for(
            lambda said: all(any(word in u for u in said) for word in expected), mark,
            MISSED_SECONDS if self.missed else SPOKEN_SECONDS)
        # Once words were missed the tour fails anyway: the rest of it need not take long.
        self.missed = self.missed or not all(any(word in u for u in heard) for word in expected)
        self.steps.append((what, mark))

    def tab(self, key, name, value):
        """A key that moves the focus to a box or button of that name, holding that value."""
        self._key(key, ("focus", name, value), [name] + ([value] if value else []))

    def press(self, key, words):
        """A key that presses the button, after which the words are heard once."""
        self._key(key, ("press", words), [words])

    def overflow(self, key, reason):
        """A key that presses the button into an overflow, whose reason is heard first."""
        self._key(key, ("overflow", reason), [reason])

    def type_text(self, characters):
        """Types into the focused box, and waits until Orca has echoed the last character, so
        that what it says of the typing stays out of the next step."""
        mark = self.speech.mark()
        self.steps.append((("typing", characters), mark))
        subprocess.run(["xdotool", "type", "--delay", "20", characters], check=True)
        last = characters[-1]

        def echoed(said):
            said = [u.strip(" .") for u in said]
            return said.count(last) >= characters.count(last) or any(
                u.endswith(characters) for u in said)

        self.speech.wait_for(echoed, mark)

    def key_only(self, key):
        """A key that moves nothing that is checked, such as Home in a box."""
        self.steps.append((("typing", ""), self.speech.mark()))
        subprocess.run(["xdotool", "key", key], check=True)

    def check(self, checks):
        heard = self.speech.update()
        ends = [mark for _, mark in self.steps[1:]] + [len(heard)]
        typed = ""
        for (what, mark), end in zip(self.steps, ends):
            said = heard[mark:end]
            # What came before the key's echo is the step before's.
            echoes = [i for i, u in enumerate(said) if u.lower().strip(" .") in KEY_ECHOES]
            if echoes:
                said = said[echoes[0]:]
            said = [u for u in said if u.lower().strip(" .") not in KEY_ECHOES]
            # Orca may still be echoing what was typed before the key.
            while said and typed and set(said[0].strip(" .")) <= set(typed):
                said = said[1:]
            check_step(checks, what, said, self.names)
            typed = what[1] if what[0] == "typing" else ""


def check_step(checks, what, said, names):
    if what[0] == "focus":
        _, name, value = what
        named = [i for i, u in enumerate(said) if name in u]
        if not checks.check(bool(named), f"the focus on {name}: its name is heard", repr(said)):
            return
        # Neither a number nor what the box left behind says of its selection ("Text
        # unselected").
        before = [u for u in said[:named[0]] if numbers(u) or "unselected" in u.lower()]
        checks.check(not before, f"the focus on {name}: nothing of a value before its name",
                     repr(said))
        if value is None:
            return
        whole = [i for i, u in enumerate(said) if value in numbers(u)]
        checks.check(len(whole) == 1 and whole[0] >= named[0],
                     f"the focus on {name}: its value {value} is heard whole, once, after its "
                     "name", repr(said))
        # (Firefox now and then has Orca read the box just left once more, by its own name.)
        others = [u for u in said if numbers(u) and value not in numbers(u) and not any(
            other != name and other in u for other in names)]
        checks.check(not others, f"the focus on {name}: no other number is heard", repr(said))
    elif what[0] == "press":
        words = what[1]
        checks.check(sum(words in u for u in said) == 1, f"a press is heard once as {words}",
                     repr(said))
    elif what[0] == "overflow":
        checks.check(bool(said) and what[1] in said[0], "an overflow's reason is heard first",
                     repr(said))
        checks.check(not any(numbers(u) for u in said), "an overflow announces no total",
                     repr(said))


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
    # Orca finding no speech-dispatcher would try to start one of its own, and stay silent.
    deadline = time.monotonic() + ORCA_READY_SECONDS
    while not os.path.exists(socket) and time.monotonic() < deadline:
        time.sleep(0.05)
    if not os.path.exists(socket):
        raise RuntimeError("speech-dispatcher did not open its socket")
    record = os.path.join(folder, "speechd-log", "speech-dispatcher.log")
    prefs = os.path.join(folder, "orca-prefs")
    os.makedirs(prefs, exist_ok=True)
    said = os.path.join(folder, "orca-output.txt")
    speech = Speech(record)
    deadline = time.monotonic() + ORCA_WAIT_SECONDS
    while True:
        with open(said, "w", encoding="utf-8") as output:
            # Not --replace, which would end every other Orca of this user, other tests' among
            # them.
            orca = processes.start(["orca", "--user-prefs", prefs], env=environment,
                                   stdout=output, stderr=subprocess.STDOUT)
        # Orca greets the desktop once it listens to the bus ("Screen reader on"). It refuses
        # to start beside another Orca of the same user: then the test waits its turn.
        while not speech.update() and orca.poll() is None and time.monotonic() < deadline:
            time.sleep(0.1)
        if speech.heard or orca.poll() is None or time.monotonic() > deadline:
            break
        while other_orcas() and time.monotonic() < deadline:
            time.sleep(0.5)
    if not speech.heard:
        with open(said, encoding="utf-8", errors="replace") as output:
            raise RuntimeError("Orca did not start speaking; it said: " + output.read()[-2000:])
    return speech


def other_orcas():
    """Whether an Orca of this user runs, which Orca itself would not start beside."""
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          stdout=subprocess.DEVNULL, check=False).returncode == 0


def start_spoken_desktop(processes, launcher, folder, **variables):
    """An Xvfb of its own with a session bus, the accessibility bus and Orca speaking on it;
    DISPLAY names it in this process too, for xdotool. Gives (environment, atspi, speech): the
    environment a program there runs in, with the variables given."""
    from xvfb import start_xvfb
    from atspi_session import start_accessibility

    server, display = start_xvfb()
    processes.adopt(server)
    environment = dict(os.environ, DISPLAY=display, **variables)
    environment.pop("WAYLAND_DISPLAY", None)
    environment, atspi = start_accessibility(processes, launcher, environment)
    os.environ["DISPLAY"] = display
    return environment, atspi, start_orca(processes, environment, folder)


# The result box's name, a total wider than the box, and an overflow's reason after a total, as
# the window must say them.
RESULT_NAME = "最终钢筋面积"
WIDE_TOTAL = "23560778777.36"
OVERFLOW_REASON = "结果超出数值范围，显示的是上一次的结果"


def type_a_wide_total(tour, names):
    """From the first box, its start text selected: 99999 bars of three, then on to the button.
    Gives the total, which is wider than the result box."""
    tour.type_text("99999")
    tour.tab("Tab", names["Text2"], "2")
    tour.type_text("3")
    tour.tab("Tab", names["Command1"], None)
    return WIDE_TOTAL


def press_and_read(tour, names, total, presses=1):
    """From the button: each press heard as the total by the result box's name, then Tab on to
    the result box past the second row's start texts, which says the total whole."""
    for _ in range(presses):
        tour.press("space", f"{RESULT_NAME} {total}")
    for control, value in [("Text3", "20"), ("Text4", "0"), ("Text5", total)]:
        tour.tab("Tab", names[control], value)


def press_into_an_overflow(tour, names):
    """From the first box, its text selected: a diameter of 1e200, typed so that every text on the
    way is a number and no reason comes and goes, then on to the button, with the row's count 3,
    and a press that overflows: its reason is heard first, and no total."""
    tour.type_text("200")
    tour.key_only("Home")
    tour.type_text("1e")
    tour.tab("Tab", names["Text2"], "3")
    tour.tab("Tab", names["Command1"], None)
    tour.overflow("space", OVERFLOW_REASON)
