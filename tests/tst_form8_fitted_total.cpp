// A total too wide for the result box, drawn fitted to it: never cut, read back from its pixels
// as the total, at the largest size that fits.

#include "tests/drawn_text.h"
#include "tests/form8_fixture.h"
#include "tests/total_reading.h"
#include "window/result_box.h"

#include <QFontMetricsF>
#include <QList>
#include <QScopeGuard>

#include <cmath>
#include <tuple>

class TestForm8 : public Form8Fixture
{
    Q_OBJECT

private slots:
    void wideTotalIsNeverDrawnCut_data();
    void wideTotalIsNeverDrawnCut();
    void fittedTotalReadsAsTheTotal_data();
    void fittedTotalReadsAsTheTotal();
    void fittedTotalIsTheLargestThatFits_data();
    void fittedTotalIsTheLargestThatFits();
    void fittedTotalTakesTheCursorsPixel_data();
    void fittedTotalTakesTheCursorsPixel();
};

void TestForm8::wideTotalIsNeverDrawnCut_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("pointSize"); // of the result box; 0 keeps the toolkit's
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("selected"); // whole, by a double-click
    QTest::addColumn<bool>("reversed"); // the right-to-left layout of -reverse
    const QList<std::tuple<const char *, const char *, const char *, int, const char *>> totals {
        {"fits: start values", "18", "2", 0, "508.92"},
        {"exponent form", "1e150", "1", 0, "7.85375E+299"},
        {"negative, exponent form", "1e150", "-1", 0, "-7.85375E+299"},
        {"ten characters", "2518", "2", 0, "9959063.92"},
        {"negative, ten characters", "2518", "-2", 0, "-9959063.92"},
        {"nine whole digits", "12345", "7", 0, "837832689.82"},
        {"eleven whole digits", "99999", "3", 0, "23560778777.36"},
        {"negative, eleven whole digits", "99999", "-3", 0, "-23560778777.36"},
        {"fourteen whole digits", "99999", "5000", 0, "39267964628926.9"},
        {"negative, fifteen whole digits", "99999", "-32768", 0, "-257346532992135"},
        {"large desktop font", "32", "10", 20, "8042.24"},
        {"large desktop font, eleven whole digits", "99999", "3", 20, "23560778777.36"},
    };
    for (const auto &[name, diameter, count, pointSize, total] : totals) {
        for (const bool reversed : {false, true}) {
            const QByteArray row = QByteArray(name) + (reversed ? ", right to left" : "");
            QTest::newRow(row) << diameter << count << pointSize << total << false << reversed;
        }
    }
    QTest::newRow("exponent form, selected") << "1e150"
                                             << "1" << 0 << "7.85375E+299" << true << false;
    QTest::newRow("ten characters, selected") << "2518"
                                              << "2" << 0 << "9959063.92" << true << false;
}

// The ink of the total, and of its selection, ends short of the inside of the frame, where the
// toolkit clips a text too wide for the box, cutting a glyph. Read back from the pixels, what is
// drawn stands for the total: its sign, its digits as far as they go, and how many whole digits
// it has, said by the digits themselves or by an exponent. Under a right-to-left layout the number
// still reads left to right, and starts where the toolkit's own box starts a number.
void TestForm8::wideTotalIsNeverDrawnCut()
{
    QFETCH(QString, diameter);
    QFETCH(QString, count);
    QFETCH(int, pointSize);
    QFETCH(QString, total);
    QFETCH(bool, selected);
    QFETCH(bool, reversed);
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    if (reversed)
        QApplication::setLayoutDirection(Qt::RightToLeft);
    QLineEdit *result = ShowTotalOf(diameter, count, pointSize);
    QCOMPARE(result->text(), total);
    QVERIFY(!result->hasFocus());
    if (selected) {
        QTest::mouseDClick(result, Qt::LeftButton, {}, QPoint(10, result->height() / 2));
        QCOMPARE(result->selectedText(), total);
    }

    const QImage drawn = result->grab().toImage();
    QCOMPARE(drawn.devicePixelRatio(), 1.0);
    result->setText(QStringLiteral("0"));
    const QImage shortTotal = result->grab().toImage();
    result->clear();
    const QImage empty = result->grab().toImage();
    const QRect inside = InsideFrame(result);
    const InkColumns ink = FindInk(drawn, empty, inside);
    QVERIFY2(ink.right - ink.left > inside.width() / 3, "no total is drawn");
    QVERIFY2(ink.right < inside.right() - 1,
        qPrintable(QStringLiteral("ink up to x = %1, the inside ends at %2")
                       .arg(ink.right)
                       .arg(inside.right())));
    QVERIFY(ink.left > inside.left());
    if (selected)
        return;
    const QString read = ReadDrawnNumber(drawn, empty, inside, result->font());
    QVERIFY2(ReadsAs(read.toStdString(), total.toDouble()),
        qPrintable(QStringLiteral("%1 is drawn as %2").arg(total, read)));
    // As the toolkit's box draws a total that fits, within a pixel of rounding.
    const InkColumns toolkits = FindInk(shortTotal, empty, inside);
    QVERIFY2(std::abs(ink.left - toolkits.left) <= 2,
        qPrintable(QStringLiteral("starts at x = %1, the toolkit's box at %2")
                       .arg(ink.left)
                       .arg(toolkits.left)));
}

void TestForm8::fittedTotalReadsAsTheTotal_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("pointSize"); // 0 keeps the toolkit's
    QTest::addColumn<int>("spacing"); // between letters, in pixels: an unusually wide font
    QTest::newRow("fits: same font") << "508.92" << 0 << 0;
    QTest::newRow("ten characters") << "9959063.92" << 0 << 0;
    QTest::newRow("eleven whole digits") << "23560778777.36" << 0 << 0;
    QTest::newRow("negative, eleven whole digits") << "-23560778777.36" << 0 << 0;
    QTest::newRow("exponent form") << "7.85375E+299" << 0 << 0;
    QTest::newRow("negative exponent form") << "-7.85375E-299" << 0 << 0;
    QTest::newRow("large desktop font") << "837832689.82" << 20 << 0;
    QTest::newRow("a font too wide for any form at 7 pt: the digit kept, narrowed")
        << "-7.85375E-299" << 0 << 6;
}

// Whatever form and size it takes, the total drawn fits its box, in type no smaller than reads
// well, and stands for the total: a number of its sign and size. Where no form fits, the shortest
// is narrowed to the box; the box draws every glyph inside its text rectangle.
void TestForm8::fittedTotalReadsAsTheTotal()
{
    QFETCH(QString, total);
    QFETCH(int, pointSize);
    QFETCH(int, spacing);
    QLineEdit *result = Box("Text5");
    QFont font = result->font();
    if (pointSize)
        font.setPointSize(pointSize);
    if (spacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    const int room = TextRect(result).width();
    const FittedText fitted = FitText(total, font, room);
    const double width = QFontMetricsF(fitted.font).horizontalAdvance(fitted.text);
    QVERIFY(TextFits(fitted.text, fitted.font, room) || qRound(width * fitted.squeeze) <= room);
    QCOMPARE(fitted.squeeze<1, spacing> 0);
    QVERIFY(fitted.font.pointSizeF() <= font.pointSizeF());
    QVERIFY2(fitted.font.pointSizeF() >= 7, "smaller than the smallest readable type");
    QVERIFY2(ReadsAs(fitted.text.toStdString(), total.toDouble()), qPrintable(fitted.text));
    if (TextFits(total, font, room))
        QCOMPARE(fitted.text, total);

    result->setFont(font);
    result->setText(total);
    const QImage drawn = result->grab().toImage();
    const QImage empty = DrawnEmpty(result);
    const InkColumns ink = FindInk(drawn, empty, InsideFrame(result));
    const QRect inside = TextRect(result);
    QVERIFY2(ink.left <= ink.right && ink.left >= inside.left() && ink.right <= inside.right(),
        qPrintable(QStringLiteral("ink from x = %1 to %2, the text rectangle %3 to %4")
                       .arg(ink.left)
                       .arg(ink.right)
                       .arg(inside.left())
                       .arg(inside.right())));
}

void TestForm8::fittedTotalIsTheLargestThatFits_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("pointSize"); // of the result box; 0 keeps the toolkit's
    QTest::newRow("ten characters") << "2518"
                                    << "2" << 0;
    QTest::newRow("nine characters, 8.5 pt in the cursor's pixel too") << "201"
                                                                       << "20" << 0;
    QTest::newRow("nine characters, large desktop font") << "201"
                                                         << "20" << 20;
    QTest::newRow("seven characters, large desktop font") << "32"
                                                          << "10" << 20;
    QTest::newRow("ten characters, large desktop font") << "2518"
                                                        << "2" << 20;
}

// A total drawn smaller is drawn at the largest quarter point at which it fits: a quarter point
// more and it would not. The box draws it at that size: its ink is as wide as the text there. It
// fits the whole text rectangle, with no pixel kept for a cursor that the fitted total never has.
void TestForm8::fittedTotalIsTheLargestThatFits()
{
    QFETCH(QString, diameter);
    QFETCH(QString, count);
    QFETCH(int, pointSize);
    QLineEdit *result = ShowTotalOf(diameter, count, pointSize);
    const QString total = result->text();
    const int room = TextRect(result).width();
    QVERIFY2(!TextFits(total, result->font(), room), "the total fits in the box's own size");
    const FittedText fitted = FitText(total, result->font(), room);
    QCOMPARE(fitted.text, total);
    const double size = fitted.font.pointSizeF();
    QVERIFY(TextFits(total, fitted.font, room));
    QFont larger = fitted.font;
    larger.setPointSizeF(size + 0.25);
    QVERIFY2(!TextFits(total, larger, room),
        qPrintable(QStringLiteral("drawn at %1 pt, fits at %2 pt").arg(size).arg(size + 0.25)));

    const QImage drawn = result->grab().toImage();
    result->clear();
    const InkColumns ink = FindInk(drawn, result->grab().toImage(), InsideFrame(result));
    const double advance = QFontMetricsF(fitted.font).horizontalAdvance(total);
    QVERIFY2(std::abs(ink.right - ink.left + 1 - advance) <= 3,
        qPrintable(QStringLiteral("ink %1 px wide, the total at %2 pt %3 px")
                       .arg(ink.right - ink.left + 1)
                       .arg(size)
                       .arg(advance)));
}

void TestForm8::fittedTotalTakesTheCursorsPixel_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("pointSize"); // of the result box; 0 keeps the toolkit's
    QTest::addColumn<QString>("drawn"); // read back from the box's pixels
    QTest::addColumn<bool>("toolTip"); // the whole total in the tooltip: not drawn whole
    QTest::newRow("eleven whole digits: 2.3561E+10, not 2.356E+10")
        << "99999"
        << "3" << 0 << "2.3561E+10" << true;
    QTest::newRow("negative, eight whole digits: -14938595…, not -1.494E+07")
        << "2518"
        << "-3" << 0 << "-14938595…" << true;
    QTest::newRow("as wide as the text rectangle, 59 px at 8 pt: whole, no tooltip")
        << "85"
        << "20" << 8 << "113486.69" << false;
}

// The fitted total has the whole text rectangle: the pixel the toolkit keeps beside a text for
// the cursor is one the fitted total never draws, and it can be a longer form's. A total that
// fits it is drawn whole, and its tooltip need not hold it.
void TestForm8::fittedTotalTakesTheCursorsPixel()
{
    QFETCH(QString, diameter);
    QFETCH(QString, count);
    QFETCH(int, pointSize);
    QFETCH(QString, drawn);
    QFETCH(bool, toolTip);
    QLineEdit *result = ShowTotalOf(diameter, count, pointSize);
    QCOMPARE(result->toolTip(), toolTip ? result->text() : QString());
    const QImage image = result->grab().toImage();
    const QImage empty = DrawnEmpty(result);
    QCOMPARE(ReadDrawnNumber(image, empty, InsideFrame(result), result->font()), drawn);
}

int main(int argc, char *argv[])
{
    return RunWindowTest<TestForm8>(argc, argv);
}

#include "tst_form8_fitted_total.moc"
