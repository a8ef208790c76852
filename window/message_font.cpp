#include "window/message_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

// The face the system draws its message font in, as named by the system; empty where it does not
// say (off Windows, where the desktop's own font matching stands behind the toolkit's). Windows
// maps a family it lacks (MS Shell Dlg, say, whose Tahoma a Wine prefix may not load) to one it
// has; Qt's DirectWrite font database knows no such mapping.
QString SystemMessageFace()
{
#if defined(Q_OS_WIN)
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return {};
    QString face;
    if (HDC screen = GetDC(nullptr)) {
        if (HFONT font = CreateFontIndirectW(&metrics.lfMessageFont)) {
            const HGDIOBJ previous = SelectObject(screen, font);
            wchar_t name[LF_FACESIZE] = {};
            if (const int length = GetTextFaceW(screen, LF_FACESIZE, name); length > 0)
                face = QString::fromWCharArray(name, length - 1);
            SelectObject(screen, previous);
            DeleteObject(font);
        }
        ReleaseDC(nullptr, screen);
    }
    return face;
#else
    return {};
#endif
}

} // namespace

QFont MessageFont()
{
    // The toolkit's default font is the system's message font.
    QFont font = QApplication::font();
    const QString systemFace = SystemMessageFace();
    if (systemFace.isEmpty())
        return font;
    const QString resolved = QFontInfo(font).family();
    // The sans faces that every Windows has (Segoe UI since Vista).
    const QStringList windowsSans = {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"),
        QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial")};
    if (resolved == font.family() || resolved == systemFace || windowsSans.contains(resolved))
        return font;
    const QStringList known = QFontDatabase::families();
    QStringList families;
    for (const QString &family : QStringList {systemFace} + windowsSans)
        if (known.contains(family) && !families.contains(family))
            families << family;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
