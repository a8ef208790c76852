#!/usr/bin/env python3
"""The real program on a real X server, driven from outside as a person would.

Starts its own Xvfb, a private D-Bus session bus and the accessibility bus, then the program
with accessibility on. Keys and clicks go in through the X server (xdotool, XTEST), at the places
that AT-SPI gives for each control; what the window shows is read back through AT-SPI by each
control's accessible name. Last, the program runs once more and its X server goes away under
it. Everything it started is ended by its PID, also when a check fails.

Usage: atspi_drive.py PROGRAM. Exit status 0 when every check passes, 1 when one fails, 77 when
a tool it needs is missing.
"""

import importlib
import os
import subprocess
import sys
import time

from xvfb import start_xvfb

from atspi_session import (ACCESSIBILITY_ON, APPEAR_SECONDS, BOXES, START_TEXTS, Checks,
                           Processes, application, controls, ready_session, skip,
                           start_accessibility, text as accessible_text, wait_for)

def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    launcher = ready_session()
    try:
        importlib.import_module("Xlib.display")
    except ImportError as missing:
        skip(f"python3-xlib is missing ({missing})")

    checks = Checks()
    with Processes() as processes:
        server, display_name = start_xvfb()
        processes.adopt(server)
        environment = dict(os.environ, DISPLAY=display_name)
        environment.pop("WAYLAND_DISPLAY", None)
        environment, Atspi = start_accessibility(processes, launcher, environment)
        # This process talks to the same X server.
        os.environ["DISPLAY"] = display_name

        # A Chinese desktop: Qt's own texts follow it.
        program_environment = dict(environment, QT_QPA_PLATFORM="xcb", LANG="zh_CN.UTF-8",
                                   **ACCESSIBILITY_ON)
        for variable in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
            program_environment.pop(variable, None)
        window_program = processes.start([program], env=program_environment)
        drive(checks, window_program, Atspi)
        lose_display(checks, processes, program, server, program_environment)
    return checks.summary()


def program_window(x):
    """The program's mapped window on the X connection x, or None."""
    from Xlib import X

    # Without a window manager the program's window is a child of the root itself.
    for child in x.screen().root.query_tree().children:
        try:
            if child.get_wm_name() == "Quillomet" and \
                    child.get_attributes().map_state == X.IsViewable:
                return child
        except Exception:  # a window that went away while it was looked at
            continue
    return None


def drive(checks, window_program, atspi):
    from Xlib import X, display as xdisplay, protocol

    x = xdisplay.Display()
    window = wait_for(lambda: program_window(x), APPEAR_SECONDS)
    if not checks.check(window is not None, "the window appears"):
        return

    found = wait_for(lambda: controls(atspi), APPEAR_SECONDS)
    if not checks.check(found is not None, "every box and the button are on the accessibility bus"):
        return

    # A screen reader switching to the program says "Quillomet, frame", as for any other window.
    app = application(atspi)
    top_levels = [app.get_child_at_index(i) for i in range(app.get_child_count())]
    checks.check([(top.get_name(), top.get_role()) for top in top_levels]
                 == [("Quillomet", atspi.Role.FRAME)], "the window is announced as a frame",
                 repr([(top.get_name(), top.get_role_name()) for top in top_levels]))

    def text(control):
        return accessible_text(atspi, found[control])

    def texts():
        return [text(box) for box in BOXES]

    def focused():
        for control, accessible in found.items():
            accessible.clear_cache()
            if accessible.get_state_set().contains(atspi.StateType.FOCUSED):
                return control
        return None

    def xdotool(*arguments):
        subprocess.run(["xdotool", *arguments], check=True, stdout=subprocess.DEVNULL)

    def keys(*names):
        xdotool("key", "--delay", "20", *names)

    def type_text(characters):
        xdotool("type", "--delay", "20", characters)

    def click(x_pixel, y_pixel):
        xdotool("mousemove", "--window", str(window.id), str(x_pixel), str(y_pixel), "click", "1")

    def extents(control):
        return atspi.Component.get_extents(found[control], atspi.CoordType.WINDOW)

    def click_into(box):
        # The box's left part, halfway down, where the window says the box is.
        where = extents(box)
        click(where.x + 8, where.y + where.height // 2)
        wait_for(lambda: focused() == box)

    def fill(box, characters):
        click_into(box)
        keys("ctrl+a")
        type_text(characters)
        wait_for(lambda: text(box) == characters)

    def press_button_with_mouse():
        where = extents("Command1")
        click(where.x + where.width // 2, where.y + where.height // 2)

    # The client area as the control table gives it (5340 x 4995 twips), at 96 dpi.
    geometry = window.get_geometry()
    checks.check((geometry.width, geometry.height) == (356, 333),
                 "the window's client area is 356 x 333 pixels",
                 f"{geometry.width} x {geometry.height}")
    button = extents("Command1")
    checks.check((button.x, button.y, button.width, button.height) == (224, 272, 81, 33),
                 "AT-SPI places the button where the window has it",
                 f"{button.x}, {button.y}, {button.width} x {button.height}")

    # The start texts.
    checks.check(texts() == START_TEXTS, "the boxes start filled", repr(texts()))

    xdotool("windowfocus", "--sync", str(window.id))
    checks.check(wait_for(lambda: focused() == "Text1"), "Text1 has the focus at start",
                 repr(focused()))
    # Its start value is selected: typing at once replaces it.
    type_text("18")
    checks.check(wait_for(lambda: text("Text1") == "18") and text("Text1") == "18",
                 "typing 18 at start replaces the start value", repr(text("Text1")))

    # The Tab cycle, forwards once round and a step back.
    visited = []
    for _ in range(8):
        before = focused()
        keys("Tab")
        wait_for(lambda: focused() not in (None, before))
        visited.append(focused())
    checks.check(visited == ["Text2", "Command1", "Text3", "Text4", "Text5", "Text6", "Text7",
                             "Text1"], "Tab goes round the boxes with the button after Text2",
                 repr(visited))
    keys("shift+Tab")
    checks.check(wait_for(lambda: focused() == "Text7"), "Shift+Tab from Text1 goes to Text7",
                 repr(focused()))

    # The button, by mouse, on the start values.
    press_button_with_mouse()
    checks.check(wait_for(lambda: text("Text5") == "508.92"), "the mouse on the button shows 508.92",
                 repr(text("Text5")))

    # A double-click on the total selects the whole number, not the part between "." and the end.
    xdotool("mousemove", "--window", str(window.id), "160", "292", "click", "--repeat", "2",
            "--delay", "40", "1")
    selection = wait_for(lambda: atspi.Text.get_n_selections(found["Text5"]) == 1
                         and atspi.Text.get_selection(found["Text5"], 0))
    checks.check(bool(selection) and (selection.start_offset, selection.end_offset) == (0, 6),
                 "a double-click on 508.92 selects all of it",
                 repr(selection and (selection.start_offset, selection.end_offset)))

    # What a screen reader builds the spoken line from: one attribute run over a box's whole
    # text, wherever it is asked; and a description that holds a reason only, so that a wide
    # total, whose tooltip holds it whole, is not read again.
    def attribute_runs(control):
        value = text(control)
        return {tuple(atspi.Text.get_attribute_run(found[control], offset, False)[1:])
                for offset in range(len(value))}

    def description(control):
        found[control].clear_cache()
        return found[control].get_description()

    wide = "23560778777.36"
    fill("Text1", "99999")
    fill("Text2", "3")
    press_button_with_mouse()
    checks.check(wait_for(lambda: text("Text5") == wide), f"99999 and 3 in row 1: {wide}",
                 repr(text("Text5")))
    checks.check(attribute_runs("Text5") == {(0, len(wide))},
                 "the wide total is one attribute run", repr(attribute_runs("Text5")))
    checks.check(attribute_runs("Text1") == {(0, 5)}, "99999 in Text1 is one attribute run",
                 repr(attribute_runs("Text1")))
    checks.check(description("Text5") == "", "the wide total has no description",
                 repr(description("Text5")))

    # Typed rows, and the button by Space once Tab has brought the focus to it.
    fill("Text1", "25")
    fill("Text2", "4")
    keys("Tab")
    wait_for(lambda: focused() == "Command1")
    keys("space")
    checks.check(wait_for(lambda: text("Text5") == "1963.44"),
                 "25 and 4 in row 1, Space on the button: 1963.44", repr(text("Text5")))

    for box, characters in (("Text1", "18"), ("Text2", "2"), ("Text3", "20"), ("Text4", "3"),
                            ("Text6", "22"), ("Text7", "2")):
        fill(box, characters)
    press_button_with_mouse()
    checks.check(wait_for(lambda: text("Text5") == "2211.62"), "three typed rows: 2211.62",
                 repr(text("Text5")))

    # A box that is no number keeps its last value: row 3 still counts 2 bars.
    click_into("Text7")
    keys("End")
    type_text("x")
    fill("Text4", "0")
    press_button_with_mouse()
    checks.check(wait_for(lambda: text("Text5") == "1269.17"),
                 "2x in Text7 keeps 2 bars in row 3: 1269.17", repr(text("Text5")))
    checks.check(description("Text7").startswith("根数应为 -32768 至 32767 之间的整数"),
                 "the description of 2x in Text7 is its reason", repr(description("Text7")))
    checks.check(description("Text5") == "", "a total that fits has no description",
                 repr(description("Text5")))

    # Enter in a box does not press the button, though a press would now show another total.
    fill("Text2", "3")
    keys("Return")
    click_into("Text5")
    keys("End")
    type_text("z")
    checks.check(wait_for(lambda: text("Text5").endswith("z")) and text("Text5") == "1269.17z",
                 "Enter in a box does not press the button", repr(text("Text5")))

    # The toolkit's own texts in Chinese: a box's context menu. Qt keeps popups out of the
    # application's children on the bus, so its items are read as the keyboard reaches them.
    from gi.repository import GLib
    reached = []

    def on_focus(event):
        if event.detail1 and event.source.get_role() == atspi.Role.MENU_ITEM:
            reached.append(event.source.get_name())

    listener = atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")

    def delivered(condition):
        def check():
            while GLib.MainContext.default().iteration(False):
                pass
            return condition()
        return check

    # Undo and Select All are the items open to the keyboard in a box nothing was copied from.
    def reached_words():
        return {word for word in ("撤消", "全选") if any(item.startswith(word) for item in reached)}

    click_into("Text1")
    xdotool("click", "3")
    for _ in range(2):
        keys("Down")
    wait_for(delivered(lambda: len(reached_words()) == 2))
    keys("Escape")
    listener.deregister("object:state-changed:focused")
    checks.check(len(reached_words()) == 2, "a box's context menu reads 撤消 and 全选 under zh_CN",
                 repr(reached))

    # Closing the window as a window manager would: WM_DELETE_WINDOW.
    protocols = x.intern_atom("WM_PROTOCOLS")
    delete = x.intern_atom("WM_DELETE_WINDOW")
    message = protocol.event.ClientMessage(window=window, client_type=protocols,
                                           data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    x.flush()
    sent = time.monotonic()
    try:
        status = window_program.wait(timeout=2)
        checks.check(status == 0, "closing the window ends the program with status 0",
                     f"status {status}")
    except subprocess.TimeoutExpired:
        checks.check(False, "closing the window ends the program within 2 s")
    print(f"the program ended {1000 * (time.monotonic() - sent):.0f} ms after the close request")
    x.close()


def lose_display(checks, processes, program, server, environment):
    """The X server goes away under a running program: the toolkit ends it, promptly and with a
    status that says it failed."""
    from Xlib import display as xdisplay

    x = xdisplay.Display()
    window_program = processes.start([program], env=environment, stderr=subprocess.PIPE)
    if not checks.check(wait_for(lambda: program_window(x), APPEAR_SECONDS) is not None,
                        "the window appears again"):
        return
    x.close()
    server.kill()
    server.wait()
    try:
        status = window_program.wait(timeout=APPEAR_SECONDS)
    except subprocess.TimeoutExpired:
        checks.check(False, "the program ends when its X server goes away")
        return
    said = window_program.stderr.read().decode(errors="replace")
    checks.check(status not in (0, None) and status > 0,
                 "the program ends with a failure status when its X server goes away",
                 f"status {status}, said {said!r}")
    checks.check("X11 connection broke" in said, "the toolkit says the X connection broke",
                 repr(said))


if __name__ == "__main__":
    sys.exit(main())
