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

    // Pixel for pixel at a scale the picture was drawn for. Elsewhere (only within a level or
    // two of the nearest one) the test would need a tolerance and says nothing of sharpness.
    QVERIFY2(scale == pictureScale, "the test knows the pictures at scales 1 and 2");
    const QRect inDevicePixels(area.topLeft() * scale, area.size() * scale);
    const double difference = MeanDifference(drawn, picture, inDevicePixels);
    QVERIFY2(
        difference < 0.5, qPrintable(QStringLiteral("%1 levels from the picture").arg(difference)));

    // The picture ends at its own size: beyond it, the window's plain face.
    const QRgb face = window.palette().color(QPalette::Window).rgb();
    const int right = kPictureSize.width() * scale;
    const int bottom = kPictureSize.height() * scale;
    QCOMPARE(QColor(drawn.pixel(right + 1, bottom / 2)), QColor(face));
    QCOMPARE(QColor(drawn.pixel(right / 2, bottom + 1)), QColor(face));
}

QTEST_MAIN(TestWindowPicture)
#include "tst_window_picture.moc"
