// The program's icon where the desktop and Windows take it, at each size they ask for: the
// installed icon theme, through the installed desktop entry and the AppStream metadata that names
// it, and the Windows program's icon file. The small sizes must read at their size.
#include "tests/drawn_text.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

#include <optional>

namespace {

// The sizes the desktops ask for: title bars and menus take 16 and 32 (32 on a screen at twice
// the scale), a file manager or task bar 48, the AppStream catalogue 64 and 128, Windows'
// Explorer 256.
constexpr int kPackagedSizes[] = {16, 32, 48, 64, 128, 256};
// Up to this size the icon is drawn in its own pixels, not reduced from the large drawing.
constexpr int kLargestSmallSize = 48;

QString InstalledFile(const QString &path)
{
    return QStringLiteral(QUILLOMET_INSTALLED "/") + path;
}

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The picture of a size in a Windows icon file: each entry's width byte (0 for 256) and where
// its PNG lies.
std::optional<QImage> IconFileEntry(const QByteArray &ico, int size)
{
    const auto number16 = [&ico](qsizetype at) {
        return qFromLittleEndian<quint16>(ico.constData() + at);
    };
    const auto number32 = [&ico](qsizetype at) {
        return qFromLittleEndian<quint32>(ico.constData() + at);
    };
    if (ico.size() < 6 || number16(0) != 0 || number16(2) != 1)
        return std::nullopt;
    const int count = number16(4);
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
        const qsizetype entry = 6 + 16 * i;
        if (quint8(ico[entry]) != size % 256)
            continue;
        const quint32 length = number32(entry + 8);
        const quint32 offset = number32(entry + 12);
        if (qsizetype(offset) + length > ico.size())
            return std::nullopt;
        return QImage::fromData(ico.mid(offset, length), "PNG");
    }
    return std::nullopt;
}

// Mean difference of the premultiplied channels, 0 to 255.
double MeanDifference(const QImage &a, const QImage &b)
{
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y);
            const QRgb q = pb.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * pa.width() * pa.height());
}

// Of the opaque pixels that stand out from the icon's face (its most common colour), the share
// that stands out by 3:1 at least, the contrast that parts of a graphic need to be made out. A
// mark reduced from a larger drawing is mostly grey steps below that, and blurs into the face.
double ShareOfClearMarks(const QImage &icon)
{
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 255)
                ++counts[argb.pixel(x, y)];
    QRgb face = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(face))
            face = it.key();
    int marks = 0;
    int clear = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = Contrast(it.key(), face);
        if (contrast >= 1.2)
            marks += it.value();
        if (contrast >= 3.0)
            clear += it.value();
    }
    return marks ? double(clear) / marks : 0.0;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void iconWhereThePackagesTakeIt_data();
    void iconWhereThePackagesTakeIt();
};

void TestIcons::iconWhereThePackagesTakeIt_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("size");
    for (const char *place : {"icon theme", "Windows icon"})
        for (const int size : kPackagedSizes)
            QTest::addRow("%s, %d px", place, size) << QString::fromLatin1(place) << size;
}

void TestIcons::iconWhereThePackagesTakeIt()
{
    QFETCH(QString, place);
    QFETCH(int, size);
    QImage icon;
    if (place == QLatin1String("icon theme")) {
        // AppStream finds the program's icon through the desktop entry it names.
        const QString metainfo =
            ReadText(InstalledFile("share/metainfo/org.quillomet.Quillomet.metainfo.xml"));
        const QString desktopId =
            QRegularExpression(QStringLiteral("<launchable type=\"desktop-id\">([^<]+)<"))
                .match(metainfo)
                .captured(1);
        QVERIFY2(!desktopId.isEmpty(), "the installed AppStream metadata names no desktop entry");
        const QString entry = ReadText(InstalledFile("share/applications/" + desktopId));
        const QString name =
            QRegularExpression(QStringLiteral("^Icon=(.+)$"), QRegularExpression::MultilineOption)
                .match(entry)
                .captured(1);
        QVERIFY2(!name.isEmpty(), qPrintable(desktopId + " is not installed or has no Icon"));
        const QString file = InstalledFile(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name));
        QVERIFY2(icon.load(file), qPrintable(file + " is missing"));
    } else {
        QFile file(QStringLiteral(QUILLOMET_WINDOWS_ICON));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<QImage> entry = IconFileEntry(file.readAll(), size);
        QVERIFY2(entry && !entry->isNull(), "the Windows icon has no picture of this size");
        icon = *entry;
    }
    QCOMPARE(icon.size(), QSize(size, size));
    if (size > kLargestSmallSize)
        return;

    // Drawn for its size: far from the large drawing reduced, as the toolkit reduces an icon it
    // has no size for (by averaging what each pixel covers). The large drawing reduced by another
    // filter lies about 5 levels from that; a drawing of its own, 20 and more.
    QImage largest(QStringLiteral(QUILLOMET_LARGEST_ICON));
    QVERIFY(!largest.isNull());
    const QImage reduced =
        largest.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = MeanDifference(icon, reduced);
    QVERIFY2(difference >= 12,
        qPrintable(QStringLiteral("%1 levels from the large drawing reduced").arg(difference)));
    // And it reads: its marks are pixels of clear contrast, with few grey steps around them.
    const double clear = ShareOfClearMarks(icon);
    QVERIFY2(clear >= 0.85,
        qPrintable(QStringLiteral("%1 % of the marks' pixels at 3:1").arg(100 * clear, 0, 'f', 0)));
}

QTEST_APPLESS_MAIN(TestIcons)
#include "tst_icons.moc"
