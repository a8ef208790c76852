// The window's picture as the screen shows it, at the scale the test runs at (QT_SCALE_FACTOR):
// at its natural size from the client area's top-left corner, in the screen's own pixels where
// the picture has them. On a screen at scale 1 the picture is the 800 x 600 one; above 1, the one
// drawn at twice the resolution, so that its grid and its lines are as sharp as the captions.
#include "window/form8.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

constexpr QSize kPictureSize {800, 600}; // in the window's own (logical) pixels

QImage Decoded(const char *file)
{
    return QImage(QStringLiteral(QUILLOMET_ASSETS "/") + QLatin1String(file))
        .convertToFormat(QImage::Format_RGB32);
}

// Mean difference of the colour channels over an area, 0 to 255.
double MeanDifference(const QImage &a, const QImage &b, const QRect &area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * area.width() * area.height());
}

} // namespace

class TestWindowPicture : public QObject
{
    Q_OBJECT

private slots:
    void pictureInTheScreensPixels_data();
    void pictureInTheScreensPixels();
    void sharperPictureIsTheSamePicture_data();
    void sharperPictureIsTheSamePicture();
};

void TestWindowPicture::pictureInTheScreensPixels_data()
{
    // In the picture's own pixels: where it has fine detail, and the whole of it.
    QTest::addColumn<QRect>("area");
    QTest::newRow("grid and beam drawing") << QRect(480, 20, 260, 230);
    QTest::newRow("band's rule and mottling") << QRect(0, 250, 400, 40);
    QTest::newRow("whole picture") << QRect(QPoint(0, 0), kPictureSize);
}

void TestWindowPicture::pictureInTheScreensPixels()
{
    QFETCH(QRect, area);
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    Form8 window;
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->hide();
    // Larger than the picture, which then shows whole, and where it ends.
    window.resize(kPictureSize + QSize(20, 20));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.devicePixelRatio(), scale);
    QCOMPARE(drawn.size(), (window.size() * scale));
    const QImage picture = scale > 1 ? Decoded("background@2x.jpg") : Decoded("background.jpg");
    QVERIFY(!picture.isNull());
    const double pictureScale = scale > 1 ? 2.0 : 1.0;
    QCOMPARE(picture.size(), kPictureSize * pictureScale);

    // Pixel for pixel at a scale the picture was drawn for; at another (3), scaled smoothly
    // from the nearest one drawn, not by repeating its pixels.
    const QImage expected = scale == pictureScale
        ? picture
        : picture.scaled(kPictureSize * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect inDevicePixels(area.topLeft() * scale, area.size() * scale);
    const double difference = MeanDifference(drawn, expected, inDevicePixels);
    QVERIFY2(
        difference < 0.5, qPrintable(QStringLiteral("%1 levels from the picture").arg(difference)));

    // The picture ends at its own size: beyond it, the window's plain face.
    const QRgb face = window.palette().color(QPalette::Window).rgb();
    const int right = qRound(kPictureSize.width() * scale);
    const int bottom = qRound(kPictureSize.height() * scale);
    QCOMPARE(QColor(drawn.pixel(right + 1, bottom / 2)), QColor(face));
    QCOMPARE(QColor(drawn.pixel(right / 2, bottom + 1)), QColor(face));
}

void TestWindowPicture::sharperPictureIsTheSamePicture_data()
{
    // Each a little above the two JPEGs' own error there (2.7, 1.5 and 1.3 levels): a grid moved
    // by a pixel, or other noise in the band, lies above it.
    QTest::addColumn<QRect>("area");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("grid and beam drawing") << QRect(480, 20, 260, 230) << 2.9;
    QTest::newRow("band's rule and mottling") << QRect(0, 250, 400, 40) << 1.7;
    QTest::newRow("whole picture") << QRect(QPoint(0, 0), kPictureSize) << 1.45;
}

// The picture at twice the resolution, each 2 x 2 of its pixels averaged, is the 800 x 600
// picture within the JPEGs' own error: the same drawing, in the same place.
void TestWindowPicture::sharperPictureIsTheSamePicture()
{
    QFETCH(QRect, area);
    QFETCH(double, tolerance);
    const QImage sharper = Decoded("background@2x.jpg");
    QCOMPARE(sharper.size(), kPictureSize * 2);
    const QImage reduced =
        sharper.scaled(kPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = MeanDifference(reduced, Decoded("background.jpg"), area);
    QVERIFY2(difference < tolerance,
        qPrintable(QStringLiteral("%1 levels from the 800 x 600 picture").arg(difference)));
}

QTEST_MAIN(TestWindowPicture)
#include "tst_window_picture.moc"
