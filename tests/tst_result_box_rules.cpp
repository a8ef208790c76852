/*
 * Checks the rules a form uses to show a total in its result box: the size and text to draw it in,
 * when that fitted drawing replaces the box's own, what counts as a full selection, what a press
 * selects and what the tooltip says. Tables hold cases worked out by hand, and one random test
 * checks the fitting against its stated properties. The rules are called as plain functions with
 * numbers, flags and strings, so no window is opened; the room is a callback that the tests build
 * themselves.
 */
#include "events/result_box_rules.h"
#include "events/shortened_total.h"
#include "model/number_text.h"

#include <QTest>

#include <cmath>
#include <random>

namespace {

// A face whose every character is as wide as its size in points, in a box of some points' room:
// the measure a front end gives, in a form whose largest fitting size is worked out by hand.
FitsAtSize CharactersAtSizeFit(double room)
{
    // The room is captured by value, because the callback outlives this call: FitTotal runs it for
    // the sizes and texts it tries.
    return [room](const std::string &text, double pointSize) {
        int characters = 0;
        // Counts each UTF-8 character once by skipping its continuation bytes (10xxxxxx). The
        // ellipsis is three bytes but one character, so "-7…E+299" measures 8; counting bytes
        // would make it 10 and break the widths worked out below.
        for (const char c : text)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return characters * pointSize <= room;
    };
}

} // namespace

class TestResultBoxRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and calls a slot named with _data first, to fill the
    // table of the test it is named after. The pair is matched by name at run time, so both must
    // be renamed together.
    void fitTotal_data();
    void fitTotal();
    void fitTotalTakesTheLargestSizeThatFits();
    void drawsFittedTotal_data();
    void drawsFittedTotal();
    void wholeTextSelected_data();
    void wholeTextSelected();
    void pressSelectsWholeTotal();
    void resultToolTip_data();
    void resultToolTip();
};

void TestResultBoxRules::fitTotal_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<double>("ownPointSize");
    // The cells of a row follow the order of these columns and must have exactly their types. A
    // size is therefore written 9.0: a plain 9 would be an int and stop the test at run time.
    QTest::addColumn<double>("room"); // in points of this face
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("wider"); // than the room, drawn narrowed
    QTest::newRow("fits in its own size") << "508.92" << 9.0 << 60.0 << 9.0 << "508.92" << false;
    QTest::newRow("nothing to fit") << "" << 9.0 << 0.0 << 9.0 << "" << false;
    // Seven characters: 8.75 pt needs 61.25 of the 60 points, 8.5 pt needs 59.5.
    QTest::newRow("a quarter point less, 59.5 of 60")
        << "1451.37" << 9.0 << 60.0 << 8.5 << "1451.37" << false;
    QTest::newRow("fits exactly at 7.5") << "12345678" << 9.0 << 60.0 << 7.5 << "12345678" << false;
    // Fourteen characters: 8.5 pt needs 119 of 120, while 8.75 pt would need 122.5. The search
    // must stop at the first size that fits, not drop straight to the smallest.
    QTest::newRow("from 14.25 down to 8.5, not 7")
        << "23560778777.36" << 14.25 << 120.0 << 8.5 << "23560778777.36" << false;
    QTest::newRow("the smallest size, 7, fits whole")
        << "9959063.92" << 9.0 << 70.0 << 7.0 << "9959063.92" << false;
    // Whole, the total needs 14 * 7 = 98 points; the exponent form has 10 characters and fills the
    // 70 exactly.
    QTest::newRow("too wide at 7: a shorter form at 7")
        << "23560778777.36" << 14.25 << 70.0 << 7.0 << "2.3561E+10" << false;
    // The floor of 7 never enlarges a box whose own size is smaller: at 6 pt the whole total needs
    // 72 points, the eight characters shown need 48.
    QTest::newRow("own size below 7: no smaller, a shorter form")
        << "837832689.82" << 6.0 << 48.0 << 6.0 << "8.38E+08" << false;
    // A box of 9.6 pt steps down 9.35, 9.1, ... 7.1 and then to the floor of 7 itself.
    QTest::newRow("off the quarter-point grid: 9.35 of 9.6")
        << "9959063.92" << 9.6 << 93.6 << 9.35 << "9959063.92" << false;
    // Ten characters need 71 points at 7.1 and 70 at 7, so the last step has to be shortened to
    // land on the floor itself.
    QTest::newRow("off the grid: whole at the floor of 7, not 7.1")
        << "9959063.92" << 9.6 << 70.0 << 7.0 << "9959063.92" << false;
    QTest::newRow("off the grid: a shorter form at 7, never below")
        << "23560778777.36" << 9.6 << 69.0 << 7.0 << "2.356E+10" << false;
    // Eight characters at 7 pt need 56 points and the room is 40, yet nothing more may be cut, so
    // the text is returned with wider set.
    QTest::newRow("no room for the digit at 7: the digit kept, drawn narrowed")
        << "-7.85375E+299" << 14.25 << 40.0 << 7.0 << "-7…E+299" << true;
    QTest::newRow("fixed form, no room for one digit and the exponent: narrowed")
        << "23560778777.36" << 9.0 << 30.0 << 7.0 << "2E+10" << true;
    QTest::newRow("one digit and the exponent just fit: not narrowed")
        << "23560778777.36" << 9.0 << 35.0 << 7.0 << "2E+10" << false;
}

void TestResultBoxRules::fitTotal()
{
    QFETCH(QString, total);
    QFETCH(double, ownPointSize);
    QFETCH(double, room);
    QFETCH(double, pointSize);
    QFETCH(QString, shown);
    QFETCH(bool, wider);
    const FittedTotal fitted =
        FitTotal(total.toStdString(), ownPointSize, CharactersAtSizeFit(room));
    // QCOMPARE compares doubles with a small relative tolerance, which a size such as 9.35,
    // reached by subtracting from 9.6, needs.
    QCOMPARE(fitted.pointSize, pointSize);
    QCOMPARE(QString::fromStdString(fitted.text), shown);
    QCOMPARE(fitted.wider, wider);
    // Whole: the total itself in the box's own size, which the box then draws as any other.
    QCOMPARE(fitted.whole, pointSize == ownPointSize && shown == total);
}

// Whatever the total and the room: the total drawn whole fits at its size, and a quarter point
// more it would not, unless that is the box's own size; a shorter form is drawn only at the
// smallest size, where the whole total does not fit.
void TestResultBoxRules::fitTotalTakesTheLargestSizeThatFits()
{
    // The fixed seed repeats the generator's sequence on every run, though the distributions may
    // turn it into other values under another standard library.
    std::mt19937_64 random(20261226);
    // Drawing the exponent rather than the value spreads the totals evenly over the magnitudes
    // from 0.01 to 1e20, so short and long texts both occur.
    std::uniform_real_distribution<double> exponent(-2, 20);
    std::uniform_int_distribution<int> quarters(24, 80); // 6 to 20 pt
    std::uniform_int_distribution<int> room(20, 200);
    for (int i = 0; i < 3000; ++i) {
        const std::string total = number_text::FormatGeneral(std::pow(10.0, exponent(random)));
        // Quarters are exact in binary, so the step of 0.25 added further down is exact too.
        const double own = quarters(random) / 4.0;
        const FitsAtSize fits = CharactersAtSizeFit(room(random));
        const FittedTotal fitted = FitTotal(total, own, fits);
        const std::string what = total + " from " + std::to_string(own) + " pt at "
            + std::to_string(fitted.pointSize) + " pt: " + fitted.text;
        QVERIFY2(fitted.pointSize <= own, what.c_str());
        // The minimum matters for own sizes from 6 to 6.75 pt, which must stay as they are instead
        // of being raised to the smallest size.
        QVERIFY2(fitted.pointSize >= std::min(own, kSmallestTotalPointSize), what.c_str());
        QVERIFY2(fitted.wider == !fits(fitted.text, fitted.pointSize), what.c_str());
        if (fitted.text == total) {
            QVERIFY2(fits(total, fitted.pointSize), what.c_str());
            QVERIFY2(
                fitted.pointSize == own || !fits(total, fitted.pointSize + 0.25), what.c_str());
        } else {
            QVERIFY2(fitted.pointSize == std::min(own, kSmallestTotalPointSize), what.c_str());
            // Without this check, a rule that shortened a total which still fits at the smallest
            // size would pass.
            QVERIFY2(!fits(total, fitted.pointSize), what.c_str());
        }
    }
}

// The rows agree with one rule: the fitted total is drawn if it does not fit whole and the box is
// either fully selected, focused or not, or has neither focus nor selection.
void TestResultBoxRules::drawsFittedTotal_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("hasSelection");
    QTest::addColumn<bool>("selectedWhole");
    QTest::addColumn<bool>("fitsWhole");
    QTest::addColumn<bool>("draws");
    QTest::newRow("left alone") << false << false << false << false << true;
    QTest::newRow("the caret in it") << true << false << false << false << false;
    QTest::newRow("a part selected") << true << true << false << false << false;
    QTest::newRow("a part selected, the focus elsewhere")
        << false << true << false << false << false;
    QTest::newRow("all selected") << true << true << true << false << true;
    QTest::newRow("all selected, the focus elsewhere") << false << true << true << false << true;
    QTest::newRow("left alone, fitting whole") << false << false << false << true << false;
    QTest::newRow("all selected, fitting whole") << true << true << true << true << false;
}

void TestResultBoxRules::drawsFittedTotal()
{
    QFETCH(bool, focused);
    QFETCH(bool, hasSelection);
    QFETCH(bool, selectedWhole);
    QFETCH(bool, fitsWhole);
    QFETCH(bool, draws);
    // The flags are passed by position and all are bool, so two swapped ones would still compile.
    QCOMPARE(DrawsFittedTotal({focused, hasSelection, selectedWhole, fitsWhole}), draws);
}

// The end is exclusive: all six characters of 508.92 run from 0 to 6.
void TestResultBoxRules::wholeTextSelected_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("whole");
    QTest::newRow("all of 508.92") << 6 << 0 << 6 << true;
    QTest::newRow("the caret at the start") << 6 << 0 << 0 << false;
    QTest::newRow("all but the last digit") << 6 << 0 << 5 << false;
    QTest::newRow("all but the first digit") << 6 << 1 << 6 << false;
    // Start and end match the length here too, so comparing them alone is not enough: an empty
    // text never counts as selected.
    QTest::newRow("an empty box") << 0 << 0 << 0 << false;
    // QLineEdit reports -1 for the start and end when nothing is selected.
    QTest::newRow("no selection at all") << 6 << -1 << -1 << false;
}

void TestResultBoxRules::wholeTextSelected()
{
    QFETCH(int, length);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, whole);
    QCOMPARE(WholeTextSelected(length, start, end), whole);
}

// The argument is the focus as it was before the press. Asked after the focus has moved in, the
// rule would answer false for the first press as well.
void TestResultBoxRules::pressSelectsWholeTotal()
{
    QVERIFY(PressSelectsWholeTotal(false)); // the press that brings the focus
    QVERIFY(!PressSelectsWholeTotal(true)); // a press into the focused box places the caret
}

// The reason comes first and the total follows on its own line, but only when the box does not
// already show it whole.
void TestResultBoxRules::resultToolTip_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("drawnWhole");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("nothing to say") << ""
                                    << "508.92" << true << "";
    QTest::newRow("drawn smaller: the whole total")
        << ""
        << "23560778777.36" << false << "23560778777.36";
    QTest::newRow("a reason, drawn whole") << "结果超出数值范围"
                                           << "508.92" << true << "结果超出数值范围";
    QTest::newRow("a reason, then the whole total")
        << "结果超出数值范围"
        << "23560778777.36" << false << "结果超出数值范围\n23560778777.36";
    // With no total to add, the line break is left out as well.
    QTest::newRow("a reason, no total") << "结果超出数值范围"
                                        << "" << false << "结果超出数值范围";
}

void TestResultBoxRules::resultToolTip()
{
    QFETCH(QString, reason);
    QFETCH(QString, total);
    QFETCH(bool, drawnWhole);
    QFETCH(QString, toolTip);
    // Both conversions use UTF-8, so the Chinese reason passes through std::string unchanged.
    QCOMPARE(QString::fromStdString(
                 ResultToolTip(reason.toStdString(), total.toStdString(), drawnWhole)),
        toolTip);
}

// Starts the tests without an application object, which is enough while they create no widgets; a
// test that needs one has to change this macro.
QTEST_APPLESS_MAIN(TestResultBoxRules)
#include "tst_result_box_rules.moc"
