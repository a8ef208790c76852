#include "window/platform_setup.h"

#include <QByteArray>
#include <QtGlobal>

void PreparePlatform()
{
#ifdef Q_OS_WIN
    // Text through DirectWrite, Windows' own text engine (ClearType and grey-scale at every
    // DPI, the font database that later Qt versions make the default), not Qt 6.4's GDI one:
    // under Wine that has been seen to leave the boxes empty while the labels show. The test
    // under Wine runs with this same choice. A QT_QPA_PLATFORM of the user's own (or -platform
    // on the command line) still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=directwrite"));
#endif
}
