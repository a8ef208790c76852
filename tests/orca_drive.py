#!/usr/bin/env python3
"""What a screen reader user hears of the real program: Debian's Orca, on an Xvfb, D-Bus session
bus and accessibility bus of the test's own, while the keyboard goes round the window, presses
the button and reads the totals. What Orca speaks is read from its speech-dispatcher's log
(orca_session.py).

One Orca session covers every case: the whole value of each box on Tab, heard once and after the
box's name; the total after each press of the button, also when it is the same total; a wide
total heard once; and an overflow's reason alone, first, never the old total as if new.

Usage: orca_drive.py PROGRAM. Exit status 0 when every check passes, 1 when one fails, 77 when
a tool it needs is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

from xvfb import start_xvfb

from atspi_drive import program_window
from atspi_session import (ACCESSIBILITY_ON, APPEAR_SECONDS, NAMES, Checks, Processes,
                           accessibility_bus_launcher, controls, import_atspi, skip,
                           start_accessibility, wait_for)
from orca_session import missing_tool, start_orca

# The numbers in an utterance, each whole: "508.92", "-2.356E+10".
NUMBER = re.compile(r"[-+]?\d+(?:\.\d+)?(?:E[-+]?\d+)?")
# What Orca says of a key that it echoes, which starts each step of the run.
KEY_ECHOES = {"Tab": "tab", "space": "space"}
RESULT_NAME = "最终钢筋面积"
OVERFLOW_REASON = "结果超出数值范围，显示的是上一次的结果"


def numbers(utterance):
    return NUMBER.findall(utterance)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    for tool in ("Xvfb", "xdotool", "dbus-daemon"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed")
    tool = missing_tool()
    if tool:
        skip(f"{tool} is not installed")
    launcher = accessibility_bus_launcher()
    if not launcher:
        skip("at-spi2-core's bus launcher is not installed")
    import_atspi()
    try:
        from Xlib import display as xdisplay  # noqa: F401
    except ImportError as missing:
        skip(f"python3-xlib is missing ({missing})")

    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="quillomet-orca-") as folder, \
            Processes() as processes:
        server, display_name = start_xvfb()
        processes.adopt(server)
        environment = dict(os.environ, DISPLAY=display_name)
        environment.pop("WAYLAND_DISPLAY", None)
        environment, atspi = start_accessibility(processes, launcher, environment)
        os.environ["DISPLAY"] = display_name
        speech = start_orca(processes, environment, folder)
        program_environment = dict(environment, QT_QPA_PLATFORM="xcb", **ACCESSIBILITY_ON)
        processes.start([program], env=program_environment)
        listen(checks, speech, atspi)
    return checks.summary()


def listen(checks, speech, atspi):
    from Xlib import display as xdisplay

    x = xdisplay.Display()
    window = wait_for(lambda: program_window(x), APPEAR_SECONDS)
    if not checks.check(window is not None and wait_for(lambda: controls(atspi), APPEAR_SECONDS),
                        "the window appears on the accessibility bus"):
        return
    start = speech.mark()
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window.id)], check=True)
    heard = speech.wait_for(lambda said: any("18" in numbers(u) for u in said), start)
    checks.check(any(NAMES["Text1"] in u for u in heard)
                 and any("18" in numbers(u) for u in heard),
                 "the window's first box is heard with its 18 whole", repr(heard))

    steps = []  # (what the step is, where its utterances start)

    def key(name, what, expected):
        """Presses a key and waits until every expected word is heard since."""
        mark = speech.mark()
        subprocess.run(["xdotool", "key", name], check=True)
        speech.wait_for(lambda said: all(any(word in u for u in said) for word in expected),
                        mark)
        steps.append((what, mark, name))

    def type_text(characters):
        # Orca echoes what is typed: no step of its own, but the end of the step before.
        steps.append((("typing",), speech.mark(), None))
        subprocess.run(["xdotool", "type", "--delay", "20", characters], check=True)

    # Once round the window from Text1, and on to the button.
    tour = [("Text2", "2"), ("Command1", None), ("Text3", "20"), ("Text4", "0"),
            ("Text5", None), ("Text6", "22"), ("Text7", "0"), ("Text1", "18"), ("Text2", "2"),
            ("Command1", None)]
    for control, value in tour:
        key("Tab", ("tab", control, value), [NAMES[control]] + ([value] if value else []))
    for _ in range(2):
        key("space", ("press", "508.92"), [f"{RESULT_NAME} 508.92"])
    for control, value in [("Text3", "20"), ("Text4", "0"), ("Text5", "508.92")]:
        key("Tab", ("tab", control, value), [NAMES[control], value])
    # A total wider than the box: 99999 bars of three, whose tooltip holds the whole total.
    for control, value in [("Text6", "22"), ("Text7", "0"), ("Text1", "18")]:
        key("Tab", ("tab", control, value), [NAMES[control], value])
    type_text("99999")
    key("Tab", ("tab", "Text2", "2"), [NAMES["Text2"], "2"])
    type_text("3")
    key("Tab", ("tab", "Command1", None), [NAMES["Command1"]])
    wide = "23560778777.36"
    key("space", ("press", wide), [f"{RESULT_NAME} {wide}"])
    for control, value in [("Text3", "20"), ("Text4", "0"), ("Text5", wide)]:
        key("Tab", ("tab", control, value), [NAMES[control], value])
    # A diameter beyond the calculation's range: the press leaves the last total. (Orca says
    # 99999 as "5 9 characters", its way with a digit repeated.)
    for control, value in [("Text6", "22"), ("Text7", "0"), ("Text1", None)]:
        key("Tab", ("tab", control, value), [NAMES[control]] + ([value] if value else []))
    type_text("1e200")
    key("Tab", ("tab", "Text2", "3"), [NAMES["Text2"], "3"])
    key("Tab", ("tab", "Command1", None), [NAMES["Command1"]])
    key("space", ("overflow",), [OVERFLOW_REASON])
    # The end of the last step: one key more.
    key("Tab", ("tab", "Text3", "20"), [NAMES["Text3"], "20"])

    all_heard = speech.update()
    for i, (what, mark, name) in enumerate(steps[:-1]):
        said = all_heard[mark:steps[i + 1][1]]
        if name is None:
            continue
        # The step starts where Orca echoes its key; what came before is the last step's.
        echo = KEY_ECHOES[name]
        if echo in said:
            said = said[said.index(echo) + 1:]
        check_step(checks, what, said)
    x.close()


def check_step(checks, what, said):
    if what[0] == "tab":
        _, control, value = what
        named = [i for i, u in enumerate(said) if NAMES[control] in u]
        if not checks.check(bool(named), f"Tab to {control}: its name is heard", repr(said)):
            return
        before = [u for u in said[:named[0]] if numbers(u)]
        checks.check(not before, f"Tab to {control}: no number before its name", repr(said))
        if value is None:
            return
        whole = [i for i, u in enumerate(said) if value in numbers(u)]
        checks.check(len(whole) == 1 and whole[0] > named[0],
                     f"Tab to {control}: its value {value} is heard whole, once, after its name",
                     repr(said))
        others = [u for u in said if numbers(u) and value not in numbers(u)]
        checks.check(not others, f"Tab to {control}: no other number is heard", repr(said))
    elif what[0] == "press":
        total = what[1]
        words = f"{RESULT_NAME} {total}"
        checks.check(sum(words in u for u in said) == 1,
                     f"a press is heard once as {words}", repr(said))
    elif what[0] == "overflow":
        spoken = [u for u in said if u.strip(" .")]
        checks.check(bool(spoken) and OVERFLOW_REASON in spoken[0],
                     "an overflow's reason is heard first", repr(said))
        checks.check(not any(numbers(u) for u in said),
                     "an overflow announces no total", repr(said))


if __name__ == "__main__":
    sys.exit(main())
