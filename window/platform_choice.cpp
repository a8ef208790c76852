#include "window/platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

void ChoosePlatform()
{
    // Qt treats an empty QT_QPA_PLATFORM as unset, and so does this.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
#if defined(Q_OS_WIN)
    // DirectWrite is Windows' own text engine (ClearType and grey-scale at every DPI, the font
    // database that later Qt versions make the default); under Wine, Qt 6.4's GDI engine has been
    // seen to leave the boxes empty while the labels show. The test under Wine runs with this
    // same choice.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=directwrite"));
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // On a Wayland desktop whose X display cannot be opened, natively after all.
    const bool onWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", QByteArray(onWayland ? "xcb;wayland" : "xcb"));
#endif
}
