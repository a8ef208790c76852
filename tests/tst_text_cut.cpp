/*
 * Checks at which edges of a box a scrolled text counts as cut off, given its width, its scroll
 * offset and the room. The expected values follow from the hidden width on each side: the offset
 * on the left, and the text width less offset and room on the right. An edge counts as cut only
 * when more than one pixel is hidden there.
 */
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
    // A negative offset means the text starts to the right of the box's left edge, so nothing is
    // hidden there.
    QTest::newRow("fits, aligned right") << 40.0 << -18.0 << 59.0 << false << false;
    QTest::newRow("a pixel too wide: a glyph's margin, no ink")
        << 60.0 << 0.0 << 59.0 << false << false;
    QTest::newRow("two pixels too wide, from its start") << 61.0 << 0.0 << 59.0 << false << true;
    QTest::newRow("wide, from its start") << 80.0 << 0.0 << 59.0 << false << true;
    QTest::newRow("wide, scrolled by a pixel") << 80.0 << 1.0 << 59.0 << false << true;
    QTest::newRow("wide, scrolled by two pixels") << 80.0 << 2.0 << 59.0 << true << true;
    QTest::newRow("wide, scrolled to its end") << 80.0 << 21.0 << 59.0 << true << false;
    QTest::newRow("wide, scrolled past its end by a cursor's pixel")
        << 80.0 << 22.0 << 59.0 << true << false;
    // Hidden on the right: 93 - 29 - 63 = 1 pixel, still within the tolerance.
    QTest::newRow("wide, a browser's whole pixels a pixel short of its end: none there")
        << 93.0 << 29.0 << 63.0 << true << false;
    // Here 80 - 19 - 59 = 2 pixels are hidden, so the right edge counts as cut.
    QTest::newRow("wide, two pixels short of its end") << 80.0 << 19.0 << 59.0 << true << true;
    QTest::newRow("wide, scrolled into its middle") << 80.0 << 10.0 << 59.0 << true << true;
    // The 1.25 pixels hidden on the left already count, so the limit is just past one pixel and
    // widths must not be rounded to whole pixels first.
    QTest::newRow("fractions of a pixel, as a zoomed page measures")
        << 80.25 << 1.25 << 59.5 << true << true;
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
