// A box marked where its text is no number it can use, and the result box where the total
// overflows: the mark, its reason, and when they show.

#include "events/reasons.h"
#include "tests/drawn_text.h"
#include "tests/form8_fixture.h"

#include <QColor>
#include <QPalette>
#include <QScopeGuard>
#include <QStringList>

// Puts text into the boxes, by setText or step by step as an input method composes it, and reads
// the mark back where a user meets it: the pale red Base colour, the tool tip, the accessible
// description and, in some tests, the drawn pixels. Each test function runs once for each row of
// its _data function. An input box is judged as its text changes, the result box at a press of the
// button. Three of the tests then put a usable value in and expect the reason or the colours of
// the mark to be gone.
class TestForm8 : public Form8Fixture
{
    Q_OBJECT

private slots:
    void badInputIsMarked_data();
    void badInputIsMarked();
    void markWaitsForTheComposition_data();
    void markWaitsForTheComposition();
    void overflowIsMarkedOnResult_data();
    void overflowIsMarkedOnResult();
    void markReadsUnderAnyPalette_data();
    void markReadsUnderAnyPalette();
};

void TestForm8::badInputIsMarked_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // The %1 left at the end takes the number still in use, the one from before the bad text: with
    // 18 in use, emptying Text1 gives kNotANumber, kStillInUse and then 18.
    const QString inUse = QString::fromUtf8(kStillInUse) + QStringLiteral("%1");
    const QString diameter = QString::fromUtf8(kNotANumber) + inUse;
    // The counts here share one reason, whether the box is empty, holds 0.5 or holds 40000, while
    // a diameter tells text that is no number from a number too large.
    const QString count = QString::fromUtf8(kCountOutOfRange) + inUse;
    QTest::newRow("empty diameter") << "Text1"
                                    << "" << diameter.arg(18);
    QTest::newRow("diameter with a unit") << "Text3"
                                          << "20mm" << diameter.arg(20);
    QTest::newRow("empty count") << "Text2"
                                 << "" << count.arg(2);
    QTest::newRow("fraction of a bar") << "Text7"
                                       << "0.5" << count.arg(0);
    QTest::newRow("count out of range") << "Text4"
                                        << "40000" << count.arg(0);
    const QString beyond = QString::fromUtf8(kBeyondCalculation) + inUse;
    QTest::newRow("diameter beyond the float range") << "Text1"
                                                     << "1e400" << beyond.arg(18);
    // The full-width minus and 1 are read as digits and sign like the ASCII ones, so this is a
    // number out of range; were they not read, the reason would be kNotANumber.
    QTest::newRow("negative, full-width, beyond the range") << "Text6"
                                                            << "－１e400" << beyond.arg(22);
}

void TestForm8::badInputIsMarked()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QLineEdit *edit = Box(qPrintable(box));
    const QString good = edit->text();
    // Read before the bad text goes in, since the mark replaces this colour and the end of the
    // test expects it back.
    const QColor normal = edit->palette().color(QPalette::Base);

    edit->setText(text);
    QCOMPARE(edit->toolTip(), reason);
    QCOMPARE(edit->accessibleDescription(), reason);
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 224, 224));
    // Beside the text, where the user sees the box's background.
    const QPoint besideText(edit->geometry().right() - 6, edit->geometry().center().y());
    // The grab is indexed with window coordinates, which match its pixels at a device pixel ratio
    // of 1.
    QCOMPARE(m_window->grab().toImage().pixelColor(besideText), QColor(255, 224, 224));

    // A 0 appended leaves the text usable, 18 becoming 180 and a count of 2 becoming 20, so the
    // mark must go without a press of the button.
    edit->setText(good + "0");
    QCOMPARE(edit->toolTip(), QString());
    QCOMPARE(edit->accessibleDescription(), QString());
    QCOMPARE(edit->palette().color(QPalette::Base), normal);
}

void TestForm8::markWaitsForTheComposition_data()
{
    QTest::addColumn<QString>("start"); // in Text1
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QStringList>("composed"); // each step of the composition
    QTest::addColumn<QString>("committed"); // empty: given up; "Tab": left with the focus
    QTest::addColumn<QString>("midText");
    QTest::addColumn<double>("midDiameter");
    QTest::addColumn<QString>("midReason");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<double>("endDiameter");
    QTest::addColumn<QString>("endReason");
    // Ends short of the number, which the rows add: 18, the diameter kept while the text does not
    // convert.
    const QString notANumber = QString::fromUtf8(kNotANumber) + QString::fromUtf8(kStillInUse);
    QTest::newRow("ni over the selected 18, committed as a Chinese character: marked then")
        << "18" << 0 << 2 << QStringList {"n", "ni"} << "你"
        << "" << 18.0 << ""
        << "你" << 18.0 << notANumber + "18";
    QTest::newRow("a full-width number composed over the selected 18: never marked")
        << "18" << 0 << 2 << QStringList {"１", "１８"} << "１８"
        << "" << 18.0 << ""
        << "１８" << 18.0 << "";
    QTest::newRow("ni over the selected 18, given up: marked then, the box empty")
        << "18" << 0 << 2 << QStringList {"n", "ni"} << ""
        << "" << 18.0 << ""
        << "" << 18.0 << notANumber + "18";
    QTest::newRow("ni over the selected 18, the focus gone on: marked then")
        << "18" << 0 << 2 << QStringList {"n", "ni"} << "Tab"
        << "" << 18.0 << ""
        << "" << 18.0 << notANumber + "18";
    // Starts marked: 2x does not convert, so 18 stays stored and the reason names it. The first
    // step removes the selected x and the 2 left over is stored, yet the reason still names 18
    // because the mark waits. Committing ５ makes 2５, read as 25, and the mark goes.
    QTest::newRow("over the x of 2x: 2 stored at once, the mark kept until ５ is committed")
        << "2x" << 1 << 1 << QStringList {"w", "wu"} << "５"
        << "2" << 2.0 << notANumber + "18"
        << "2５" << 25.0 << "";
}

// An input method's composition changes the box's text before the user has typed anything: its
// first step takes the selected number away. Each change of the text runs the box's Change, which
// stores what converts; the mark and its reason wait until the composition ends, and then show
// for the text as it stands, drawn and said.
void TestForm8::markWaitsForTheComposition()
{
    QFETCH(QString, start);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QStringList, composed);
    QFETCH(QString, committed);
    QFETCH(QString, midText);
    QFETCH(double, midDiameter);
    QFETCH(QString, midReason);
    QFETCH(QString, endText);
    QFETCH(double, endDiameter);
    QFETCH(QString, endReason);
    QLineEdit *text1 = Box("Text1");
    // The window has to open with the focus in Text1: the row that ends with Tab needs a focus to
    // lose.
    QCOMPARE(QApplication::focusWidget(), text1);
    text1->setText(start);
    text1->setSelection(selectFrom, selectLength);
    const QColor markColour(255, 224, 224);
    const QPoint besideText(text1->geometry().right() - 6, text1->geometry().center().y());
    // Grabs the window afresh at each call, so a step is compared with what is drawn then, not
    // with an earlier picture.
    const auto drawnMarked = [&] {
        return m_window->grab().toImage().pixelColor(besideText) == markColour;
    };

    // text() leaves out what is still being composed, so it is the same at each step: empty once
    // the selected 18 is gone, or 2 where only the x was selected. The stored diameter follows
    // that text: an empty box converts to nothing and leaves 18 in place.
    for (const QString &step : composed) {
        Compose(text1, step);
        QCOMPARE(text1->text(), midText);
        QCOMPARE(m_window->Model().Row(1).Diameter, midDiameter);
        QCOMPARE(text1->toolTip(), midReason);
        QCOMPARE(text1->accessibleDescription(), midReason);
        QCOMPARE(drawnMarked(), !midReason.isEmpty());
    }
    // Losing the focus ends the composition without committing ni, so the box ends empty, just as
    // when an empty commit gives the composition up.
    if (committed == QStringLiteral("Tab"))
        QTest::keyClick(text1, Qt::Key_Tab);
    else
        Compose(text1, {}, committed);
    QCOMPARE(text1->text(), endText);
    QCOMPARE(m_window->Model().Row(1).Diameter, endDiameter);
    QCOMPARE(text1->toolTip(), endReason);
    QCOMPARE(text1->accessibleDescription(), endReason);
    QCOMPARE(drawnMarked(), !endReason.isEmpty());
}

void TestForm8::overflowIsMarkedOnResult_data()
{
    QTest::addColumn<QString>(
        "diameter"); // in Text1 for a press before the overflow; none if empty
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("hintBefore"); // the box's hint after that press
    QTest::addColumn<QString>("hint");
    // Expected as the accessible description, which leaves out the total that the hint may repeat
    // on a second line.
    QTest::addColumn<QString>("note");
    const QString outOfRange = QString::fromUtf8(kTotalOutOfRange);
    // Used where a total stands in the box already and stays there; with none to keep, outOfRange
    // is the whole reason.
    const QString previous = outOfRange + QString::fromUtf8(kShowingPrevious);
    QTest::newRow("after a total") << "18"
                                   << "508.92"
                                   << "" << previous << previous;
    // The hint still holds the last total whole after the note.
    QTest::newRow("after a total that has a hint")
        << "2518"
        << "9959063.92"
        << "9959063.92" << previous + QStringLiteral("\n9959063.92") << previous;
    QTest::newRow("at the first press: no total to keep") << ""
                                                          << ""
                                                          << "" << outOfRange << outOfRange;
}

void TestForm8::overflowIsMarkedOnResult()
{
    QFETCH(QString, diameter);
    QFETCH(QString, kept);
    QFETCH(QString, hintBefore);
    QFETCH(QString, hint);
    QFETCH(QString, note);
    QLineEdit *result = Box("Text5");
    // The row without a diameter skips this press, so the result box is still empty when the
    // overflow comes, and kept is empty too.
    if (!diameter.isEmpty()) {
        Box("Text1")->setText(diameter);
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(result->text(), kept);
        QCOMPARE(result->toolTip(), hintBefore);
    }
    // 1e200 fits a double, but the total grows with the square of the diameter, and 1e400 is past
    // the largest double, about 1.8e308.
    Box("Text1")->setText("1e200");
    QTest::mouseClick(Button(), Qt::LeftButton);
    QCOMPARE(result->text(), kept);
    QCOMPARE(result->toolTip(), hint);
    QCOMPARE(result->accessibleDescription(), note);
    QCOMPARE(result->palette().color(QPalette::Base), QColor(255, 224, 224));

    // A total that fits replaces the kept one and clears the reason: 628.3 for 20 against 508.92
    // for 18, in the ratio of 400 to 324.
    Box("Text1")->setText("20");
    QTest::mouseClick(Button(), Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("628.3"));
    QCOMPARE(result->toolTip(), QString());
    QCOMPARE(result->accessibleDescription(), QString());
}

void TestForm8::markReadsUnderAnyPalette_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light theme") << QColor(Qt::white) << QColor(Qt::black);
    // A mark that changed only the base would fail here: text of 240 grey on 255, 224, 224 has a
    // contrast of about 1.1.
    QTest::newRow("dark theme") << QColor(30, 30, 30) << QColor(240, 240, 240);
}

void TestForm8::markReadsUnderAnyPalette()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    const QPalette before = QApplication::palette();
    // A failing QVERIFY or QCOMPARE returns from the function at once, so a guard puts the palette
    // back; otherwise the next row would start from this theme.
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QPalette theme = before;
    theme.setColor(QPalette::Base, base);
    theme.setColor(QPalette::Text, text);
    QApplication::setPalette(theme);
    QCoreApplication::sendPostedEvents(); // the palette reaches the window as an event

    QLineEdit *edit = Box("Text1");
    // Taken once the theme has arrived, so that the last comparison is with this row's colours.
    const QPalette normal = edit->palette();
    edit->setText(QStringLiteral("88mm"));
    const QPalette marked = edit->palette();
    QVERIFY(
        Contrast(marked.color(QPalette::Text).rgb(), marked.color(QPalette::Base).rgb()) >= 4.5);

    // And as drawn: the darkest ink of the text against the mark's background.
    const QImage drawn = edit->grab().toImage();
    const QRgb background = marked.color(QPalette::Base).rgb();
    // Starts at 1, the contrast of a colour with itself, and keeps the highest, because
    // antialiased edges blend into the background and read weaker than the core of a stroke.
    double best = 1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width() / 2; ++x)
            best = std::max(best, Contrast(drawn.pixel(x, y), background));
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("text contrast %1").arg(best)));

    edit->setText(QStringLiteral("88"));
    QCOMPARE(edit->palette(), normal); // the box's own colours come back
}

int main(int argc, char *argv[])
{
    return RunWindowTest<TestForm8>(argc, argv);
}

#include "tst_form8_marks.moc"
