#include "window/caption_font.h"

#include <QFontDatabase>
#include <QStringList>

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
    QStringList families {QStringLiteral("宋体"), QStringLiteral("SimSun")};
    if (const QString shipped = ShippedFamily(); !shipped.isEmpty())
        families << shipped;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}
