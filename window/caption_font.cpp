#include "window/caption_font.h"

#include "form/control_table.h"

#include <QFontDatabase>
#include <QStringList>
#include <QToolTip>

namespace {

QString ShippedFamily()
{
    // Registered once for the whole process, on first use.
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NotoSerifCJKsc-Subset.otf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

} // namespace

QFont CaptionFont(double pointSize)
{
    QFont font;
    QStringList families;
    for (const char *family : kCaptionFamilies)
        families << QString::fromUtf8(family);
    if (const QString shipped = ShippedFamily(); !shipped.isEmpty())
        families << shipped;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

void UseShippedFaceInToolTips()
{
    // Once for the process: the font database's list of Chinese faces takes a millisecond, which
    // only the first reason needs to pay, not the window's start.
    static const bool done = [] {
        const QString shipped = ShippedFamily();
        if (shipped.isEmpty())
            return true;
        // A family named after the first keeps its place ahead of the system's own fallbacks, so
        // it is added only where the system has no Chinese face to fall back on.
        QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        chinese.removeAll(shipped);
        QFont font = QToolTip::font();
        QStringList families = font.families();
        if (families.isEmpty())
            families << font.family();
        if (!chinese.isEmpty() || families.contains(shipped))
            return true;
        font.setFamilies(families << shipped);
        QToolTip::setFont(font);
        return true;
    }();
    static_cast<void>(done);
}
