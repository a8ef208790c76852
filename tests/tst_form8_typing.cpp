// The window at its start, typing into its boxes, Tab and the button.

#include "tests/form8_fixture.h"

#include <QSignalSpy>
#include <QStringList>

// Simulated keys and clicks drive the window, and the cases compare the boxes' text with the
// values in the model behind them. A number typed into a box reaches its model row at once, while
// the total in Text5 waits for the button. Row 1 is fed by Text1 and Text2, row 2 by Text3 and
// Text4, row 3 by Text6 and Text7, the diameter first and then the count. Cases that expect start
// values or the first focus need a window that no earlier case has typed into.
class TestForm8 : public Form8Fixture
{
    Q_OBJECT

private slots:
    void startsFilledWithFocusOnText1();
    void typingAtStartReplacesTheStartValue_data();
    void typingAtStartReplacesTheStartValue();
    void everyKeystrokeIsStored();
    void buttonShowsTotal();
    void enterAndEscapeDoNotPressButton_data();
    void enterAndEscapeDoNotPressButton();
    void tabCycle_data();
    void tabCycle();
    void boxesHaveNoLengthLimit();
};

void TestForm8::startsFilledWithFocusOnText1()
{
    // Paired by index with the texts below; Text5 stands last because it holds the result, which
    // is empty until the button is pressed.
    const char *names[] = {"Text1", "Text2", "Text3", "Text4", "Text6", "Text7", "Text5"};
    const char *texts[] = {"18", "2", "20", "0", "22", "0", ""};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(Box(names[i])->text(), QString::fromUtf8(texts[i]));
    QCOMPARE(QApplication::focusWidget(), Box("Text1"));
    // The model holds the start values before any key is typed. Rows count from 1, so row 3 is the
    // 22 of Text6.
    QCOMPARE(m_window->Model().Row(1).Diameter, 18.0);
    QCOMPARE(m_window->Model().Row(3).Diameter, 22.0);
}

void TestForm8::typingAtStartReplacesTheStartValue_data()
{
    QTest::addColumn<bool>("clickAtEnd"); // a click at the end of Text1 before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("typed at once: 25 replaces 18") << false << "25"
                                                   << "25";
    QTest::newRow("a click at its end puts the cursor there: 185") << true << "5"
                                                                   << "185";
}

void TestForm8::typingAtStartReplacesTheStartValue()
{
    QFETCH(bool, clickAtEnd);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit *text1 = Box("Text1");
    QCOMPARE(QApplication::focusWidget(), text1);
    if (clickAtEnd) {
        // Eight pixels inside the right edge lies past the short text, so the click drops the
        // selection and leaves the cursor after "18"; a 5 then gives "185".
        QTest::mouseClick(
            text1, Qt::LeftButton, {}, QPoint(text1->width() - 8, text1->height() / 2));
        QVERIFY(!text1->hasSelectedText());
    }
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(text1->text(), shown);
    QCOMPARE(m_window->Model().Row(1).Diameter, shown.toDouble());
}

void TestForm8::everyKeystrokeIsStored()
{
    QLineEdit *text3 = Box("Text3");
    text3->setFocus();
    // Select all, then delete: the box passes through the empty text, which leaves the last good
    // diameter, 20, in the model.
    QTest::keyClick(text3, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text3, Qt::Key_Backspace);
    QCOMPARE(text3->text(), QString());
    QCOMPARE(m_window->Model().Row(2).Diameter, 20.0); // the empty text is not a number
    QTest::keyClick(text3, Qt::Key_2);
    QCOMPARE(m_window->Model().Row(2).Diameter, 2.0);
    QTest::keyClick(text3, Qt::Key_5);
    QCOMPARE(m_window->Model().Row(2).Diameter, 25.0);

    QLineEdit *text4 = Box("Text4");
    // End also clears any selection, so the 3 is added to "0" instead of replacing it.
    QTest::keyClick(text4, Qt::Key_End);
    QTest::keyClick(text4, Qt::Key_3); // "03"
    QCOMPARE(m_window->Model().Row(2).Count, std::int16_t {3});
    QCOMPARE(Box("Text5")->text(), QString()); // nothing is computed by typing
}

void TestForm8::buttonShowsTotal()
{
    QTest::mouseClick(Button(), Qt::LeftButton);
    // The expected totals fit the sum of count * 3.1415 * (diameter / 2)^2 over the rows: 2 *
    // 3.1415 * 81 = 508.923, shown with two decimals.
    QCOMPARE(Box("Text5")->text(), QStringLiteral("508.92"));

    QTest::keyClick(Box("Text4"), Qt::Key_End);
    QTest::keyClicks(Box("Text4"), "3"); // "03": 3 bars of 20
    // The old total stays on show after an edit until the button is pressed again.
    QCOMPARE(Box("Text5")->text(), QStringLiteral("508.92"));
    Button()->setFocus();
    QTest::keyClick(Button(), Qt::Key_Space);
    // Row 2 adds 3 * 3.1415 * 100 = 942.45 to 508.923.
    QCOMPARE(Box("Text5")->text(), QStringLiteral("1451.37"));

    // Enter on the focused button presses it, as Space does.
    QTest::keyClick(Box("Text6"), Qt::Key_End);
    QTest::keyClicks(Box("Text6"), "0"); // "220"
    QTest::keyClick(Box("Text7"), Qt::Key_End);
    QTest::keyClicks(Box("Text7"), "1"); // "01"
    QTest::keyClick(Button(), Qt::Key_Return);
    // Row 3 is now one bar of 220: 3.1415 * 12100 = 38012.15 on top of 1451.373.
    QCOMPARE(Box("Text5")->text(), QStringLiteral("39463.52"));
}

void TestForm8::enterAndEscapeDoNotPressButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestForm8::enterAndEscapeDoNotPressButton()
{
    QFETCH(int, key);
    // The spy has to exist before the keys are sent, since it records only the clicks that come
    // after it.
    QSignalSpy clicked(Button(), &QPushButton::clicked);
    for (const char *name : {"Text1", "Text2", "Text5"})
        QTest::keyClick(Box(name), Qt::Key(key));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(Box("Text5")->text(), QString());
    // Escape must not close the window either, as it would a dialog.
    QVERIFY(m_window->isVisible());
}

void TestForm8::tabCycle_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("order");
    // Eight stops make the full round, seven boxes and the button; the ninth entry shows that the
    // cycle wraps and goes on.
    const QStringList forwards {
        "Text2", "Command1", "Text3", "Text4", "Text5", "Text6", "Text7", "Text1", "Text2"};
    QStringList backwards {
        "Text7", "Text6", "Text5", "Text4", "Text3", "Command1", "Text2", "Text1", "Text7"};
    QTest::newRow("Tab") << false << forwards;
    QTest::newRow("Shift+Tab") << true << backwards;
}

void TestForm8::tabCycle()
{
    QFETCH(bool, backwards);
    QFETCH(QStringList, order);
    QCOMPARE(QApplication::focusWidget(), Box("Text1"));
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        // Each key goes to whichever widget has the focus now, so one wrong step shifts the rest
        // of the list. Shift+Tab arrives in Qt as Backtab with Shift held.
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
            backwards ? Qt::ShiftModifier : Qt::NoModifier);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
}

void TestForm8::boxesHaveNoLengthLimit()
{
    // Qt's own default would cut a text at 32767 characters.
    const QString digits(100000, u'1');
    Box("Text5")->setText(digits);
    QCOMPARE(Box("Text5")->text(), digits);
    // The only digit that counts comes after 50000 zeros: a text cut at 32767 characters would
    // lose the 7 and store 0.
    Box("Text2")->setText(QString(50000, u'0') + u'7');
    QCOMPARE(m_window->Model().Row(1).Count, std::int16_t {7});
}

int main(int argc, char *argv[])
{
    return RunWindowTest<TestForm8>(argc, argv);
}

#include "tst_form8_typing.moc"
