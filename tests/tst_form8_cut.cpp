// A number wider than its box: which part of it the box shows, and the sign at an edge that
// cuts it.

#include "tests/drawn_text.h"
#include "tests/form8_fixture.h"
#include "window/number_box.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QScopeGuard>

class TestForm8 : public Form8Fixture
{
    Q_OBJECT

private slots:
    void wideTotalShowsItsStart_data();
    void wideTotalShowsItsStart();
    void leftBoxShowsItsNumbersStart_data();
    void leftBoxShowsItsNumbersStart();
    void cutNumberShowsItsCut_data();
    void cutNumberShowsItsCut();
    void compositionShowsItsCut();
};

void TestForm8::wideTotalShowsItsStart_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("pointSize"); // of the result box; 0 keeps the toolkit's
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits: start values") << "18"
                                        << "2" << 0 << "508.92" << false;
    QTest::newRow("nine characters") << "201"
                                     << "20" << 0 << "634598.71" << true;
    QTest::newRow("ten 32 mm bars, large desktop font") << "32"
                                                        << "10" << 20 << "8042.24" << true;
}

void TestForm8::wideTotalShowsItsStart()
{
    QFETCH(QString, diameter);
    QFETCH(QString, count);
    QFETCH(int, pointSize);
    QFETCH(QString, total);
    QFETCH(bool, cut);
    QLineEdit *result = ShowTotalOf(diameter, count, pointSize);
    QCOMPARE(result->text(), total);
    // The row shows what it is meant to: a frame and a margin of two pixels a side leave the
    // text eight pixels less than the box.
    const int advance = QFontMetrics(result->font()).horizontalAdvance(total);
    QCOMPARE(advance > result->width() - 8, cut);

    // The box is scrolled to its start: the first digit is seen, the cursor before it.
    QCOMPARE(result->cursorPosition(), 0);
    QVERIFY2(result->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 8,
        "the box is scrolled away from the total's start");
    const QString whole = cut ? total : QString();
    QCOMPARE(result->toolTip(), whole);
    QCOMPARE(result->accessibleDescription(), QString()); // a screen reader reads the value

    // The hint follows the text, whoever changes it.
    result->setText(QStringLiteral("1"));
    QCOMPARE(result->toolTip(), QString());
}

void TestForm8::leftBoxShowsItsNumbersStart_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // wider than the box
    QTest::addColumn<QString>("leftBy"); // Tab, Backtab or a click on the button
    QTest::newRow("diameter, left by Tab") << "Text1"
                                           << "1234567891"
                                           << "Tab";
    QTest::newRow("count, left by Shift+Tab") << "Text4"
                                              << "32767.000"
                                              << "Backtab";
    QTest::newRow("diameter, left by a click on the button") << "Text6"
                                                             << "98765.43210"
                                                             << "click";
}

// A number typed into a box leaves the cursor at its end, and the box scrolled there. Once the
// user leaves the box it shows the number's start again, as the program's own texts do: scrolled
// to its end, "1234567891" would read as 34567891.
void TestForm8::leftBoxShowsItsNumbersStart()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, leftBy);
    QLineEdit *edit = Box(qPrintable(box));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    QVERIFY2(QFontMetrics(edit->font()).horizontalAdvance(typed) > TextRoom(edit),
        "the number fits the box");
    if (leftBy == QStringLiteral("click"))
        QTest::mouseClick(Button(), Qt::LeftButton);
    else
        QTest::keyClick(edit, leftBy == QStringLiteral("Tab") ? Qt::Key_Tab : Qt::Key_Backtab);
    QVERIFY(!edit->hasFocus());

    const QImage drawn = edit->grab().toImage();
    const QImage empty = DrawnEmpty(edit);
    const QString read = ReadDrawnNumber(drawn, empty, InsideFrame(edit), edit->font());
    QVERIFY2(read.startsWith(typed.left(4)),
        qPrintable(QStringLiteral("%1 is drawn as %2").arg(typed, read)));
}

void TestForm8::cutNumberShowsItsCut_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // wider than the box
    QTest::addColumn<int>(
        "caret"); // after Home, so many presses of Right; -1: where typing left it
    QTest::addColumn<bool>("reversed"); // the right-to-left layout of -reverse
    QTest::addColumn<QString>("edges"); // those that show the sign
    QTest::newRow("diameter, the caret at its end: cut at the left")
        << "Text1"
        << "1234567891" << -1 << false << "left";
    QTest::newRow("diameter, the caret at its start: cut at the right")
        << "Text3"
        << "1234567891" << 0 << false << "right";
    QTest::newRow("diameter, the caret moved past the right edge: cut at both")
        << "Text6"
        << "1234567891" << 8 << false << "both";
    QTest::newRow("count, the caret at its end: cut at the left")
        << "Text2"
        << "32767.000" << -1 << false << "left";
    QTest::newRow("count, the caret at its start: cut at the right")
        << "Text4"
        << "32767.000" << 0 << false << "right";
    QTest::newRow("count, right to left, the caret at its end: cut at the left")
        << "Text7"
        << "32767.000" << -1 << true << "left";
    QTest::newRow("diameter, right to left, the caret moved past the right edge: cut at both")
        << "Text1"
        << "1234567891" << 8 << true << "both";
}

// Where a box's text runs past an edge of its frame, a sign there says so: "1234567891" scrolled
// to its end would read as 4567891, scrolled to its start as 1234567. Read back from the pixels:
// the sign at each edge that cuts the number and at no other, under either layout, and none at
// all once the number fits.
void TestForm8::cutNumberShowsItsCut()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, caret);
    QFETCH(bool, reversed);
    QFETCH(QString, edges);
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    if (reversed)
        QApplication::setLayoutDirection(Qt::RightToLeft);
    QLineEdit *edit = Box(qPrintable(box));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    if (caret >= 0) {
        QTest::keyClick(edit, Qt::Key_Home);
        for (int i = 0; i < caret; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
    }
    const QImage cut = edit->grab().toImage();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("18"));
    const QImage fits = edit->grab().toImage();
    const QImage empty = DrawnEmpty(edit);
    const QRect inside = InsideFrame(edit);
    QCOMPARE(EdgesSigned(cut, empty, inside), edges);
    QCOMPARE(EdgesSigned(fits, empty, inside), QStringLiteral("none"));
}

// What an input method composes is drawn in the box, and so is the sign of its cut: composed at
// the end of a number that fitted, it pushes the number's start past the left edge.
void TestForm8::compositionShowsItsCut()
{
    QLineEdit *text1 = Box("Text1");
    text1->setText(QStringLiteral("123456"));
    QTest::keyClick(text1, Qt::Key_End);
    const QImage fits = text1->grab().toImage();
    // Without a cursor of its own in it, as some input methods send it: the cursor at its end.
    QInputMethodEvent event(QStringLiteral("７８９"), {});
    QApplication::sendEvent(text1, &event);
    QCOMPARE(text1->text(), QStringLiteral("123456"));
    const QImage composing = text1->grab().toImage();
    Compose(text1, {}); // given up
    const QImage empty = DrawnEmpty(text1);
    const QRect inside = InsideFrame(text1);
    QCOMPARE(EdgesSigned(fits, empty, inside), QStringLiteral("none"));
    QCOMPARE(EdgesSigned(composing, empty, inside), QStringLiteral("left"));
}

int main(int argc, char *argv[])
{
    return RunWindowTest<TestForm8>(argc, argv);
}

#include "tst_form8_cut.moc"
