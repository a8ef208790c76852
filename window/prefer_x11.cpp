#include "window/prefer_x11.h"

#include <QByteArray>
#include <QtGlobal>

void PreferX11Display()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // Qt treats an empty QT_QPA_PLATFORM as unset, and so does this.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // On a Wayland desktop whose X display cannot be opened, natively after all.
    const bool onWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", QByteArray(onWayland ? "xcb;wayland" : "xcb"));
#endif
}
