#include "events/text_cut.h"

#include <QTest>

class TestTextCut : public QObject
{
    Q_OBJECT

private slots:
    void cutEdges_data();
    void cutEdges();
};

void TestTextCut::cutEdges_data()
{
    // In pixels: a box's room of 59, as the window's boxes have at 96 dpi.
    QTest::addColumn<double>("textWidth");
    QTest::addColumn<double>("scrolledBy");
    QTest::addColumn<double>("room");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::newRow("fits, from its start") << 40.0 << 0.0 << 59.0 << false << false;
    QTest::newRow("fits exactly") << 59.0 << 0.0 << 59.0 << false << false;
    QTest::newRow("nothing to cut") << 0.0 << 0.0 << 59.0 << false << false;
    QTest::newRow("fits, aligned right") << 40.0 << -18.0 << 59.0 << false << false;
    QTest::newRow("half a pixel too wide: no ink hidden") << 59.5 << 0.0 << 59.0 << false << false;
    QTest::newRow("a pixel too wide, from its start") << 60.0 << 0.0 << 59.0 << false << true;
    QTest::newRow("wide, from its start") << 80.0 << 0.0 << 59.0 << false << true;
    QTest::newRow("wide, scrolled by half a pixel") << 80.0 << 0.5 << 59.0 << false << true;
    QTest::newRow("wide, scrolled to its end") << 80.0 << 21.0 << 59.0 << true << false;
    QTest::newRow("wide, scrolled past its end by a caret's pixel")
        << 80.0 << 22.0 << 59.0 << true << false;
    QTest::newRow("wide, scrolled a pixel short of its end")
        << 80.0 << 20.0 << 59.0 << true << true;
    QTest::newRow("wide, scrolled into its middle") << 80.0 << 10.0 << 59.0 << true << true;
    QTest::newRow("a fraction of a pixel, as a zoomed page scrolls")
        << 80.25 << 10.75 << 59.5 << true << true;
}

void TestTextCut::cutEdges()
{
    QFETCH(double, textWidth);
    QFETCH(double, scrolledBy);
    QFETCH(double, room);
    QFETCH(bool, left);
    QFETCH(bool, right);
    const CutEdges cut = CutEdgesOf(textWidth, scrolledBy, room);
    QCOMPARE(cut.left, left);
    QCOMPARE(cut.right, right);
}

QTEST_APPLESS_MAIN(TestTextCut)
#include "tst_text_cut.moc"
