// The pictures that the build decodes into pixels read back the same, whether compiled in as they
// are (the Linux build) or compressed (the Windows build).
#include "window/baked_pixels.h"

#include <QImage>
#include <QTest>

class TestBakedPixels : public QObject
{
    Q_OBJECT

private slots:
    void compressedReadsAsUncompressed_data();
    void compressedReadsAsUncompressed();
    void missingOrForeignResourceIsNull();
};

void TestBakedPixels::compressedReadsAsUncompressed_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("background, no alpha") << QStringLiteral("background.pixels");
    QTest::newRow("icon with alpha") << QStringLiteral("icon-48.pixels");
}

void TestBakedPixels::compressedReadsAsUncompressed()
{
    QFETCH(QString, name);
    const QImage plain = BakedPixmap(QStringLiteral(":/") + name).toImage();
    const QImage compressed = BakedPixmap(QStringLiteral(":/compressed/") + name).toImage();
    QVERIFY(!plain.isNull());
    QVERIFY(!compressed.isNull());
    QCOMPARE(compressed.size(), plain.size());
    QCOMPARE(compressed.hasAlphaChannel(), plain.hasAlphaChannel());
    QCOMPARE(compressed, plain);
}

void TestBakedPixels::missingOrForeignResourceIsNull()
{
    QVERIFY(BakedPixmap(QStringLiteral(":/compressed/none.pixels")).isNull());
    // A resource that is no baked picture: the shipped font.
    QVERIFY(BakedPixmap(QStringLiteral(":/fonts/NotoSerifCJKsc-Subset.otf")).isNull());
}

QTEST_MAIN(TestBakedPixels)
#include "tst_baked_pixels.moc"
