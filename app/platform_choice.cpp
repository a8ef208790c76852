#include "app/platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <string_view>

namespace {

bool PlatformNamedOn(int argc, const char *const argv[])
{
    for (int i = 1; i < argc; ++i)
        if (const std::string_view argument = argv[i];
            argument == "-platform" || argument == "--platform")
            return true;
    return false;
}

} // namespace

bool ChoosePlatform(int argc, const char *const argv[])
{
    // Qt treats an empty QT_QPA_PLATFORM as unset, and so does this.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || PlatformNamedOn(argc, argv))
        return true;
#if defined(Q_OS_WIN)
    // DirectWrite is Windows' own text engine (ClearType and grey-scale at every DPI, the font
    // database that later Qt versions make the default); under Wine, Qt 6.4's GDI engine has been
    // seen to leave the boxes empty while the labels show. The test under Wine runs with this
    // same choice.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=directwrite"));
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    const bool onWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (!onWayland)
            std::fputs("quillomet: cannot open a window: no display is named: DISPLAY and "
                       "WAYLAND_DISPLAY are not set\n",
                stderr);
        return onWayland;
    }
    // On a Wayland desktop whose X display cannot be opened, natively after all.
    qputenv("QT_QPA_PLATFORM", QByteArray(onWayland ? "xcb;wayland" : "xcb"));
#endif
    return true;
}
