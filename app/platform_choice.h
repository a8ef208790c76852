#pragma once

// Which of Qt's platforms the program asks for, where Qt's own default does not serve the window.
// The user's own QT_QPA_PLATFORM or -platform always wins. Call before QApplication exists.
//
// - On a Wayland desktop that also offers an X display (Xwayland, as GNOME and KDE do), X11
//   first: there the window manager honours the window's missing maximize button and function,
//   and the icon and input method behave as on an X11 desktop. A native Wayland window stays the
//   choice where no X display is set.
// - On Windows, text through DirectWrite rather than Qt 6.4's GDI engine.
//
// On Linux and its kin, where no display is named and no platform chosen, there is nowhere to open
// the window: it says so in one line on standard error and returns false.
bool ChoosePlatform(int argc, const char *const argv[]);
