#pragma once

// On a Wayland desktop that also offers an X display (Xwayland, as GNOME and KDE do), asks Qt to
// open the window through X11 first: there the window manager honours the window's missing
// maximize button and function, and the icon and input method behave as on an X11 desktop. A
// native Wayland window stays the choice where no X display is set, and the user's own
// QT_QPA_PLATFORM (or -platform) always wins. Call it before QApplication is constructed.
void PreferX11Display();
