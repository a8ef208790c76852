/*
 * Checks the conversions between text and numbers: ParseReal and ParseCount for input,
 * FormatTwoDecimals and FormatGeneral for output. Nearly every test is a pair, in which a _data
 * slot fills a table and the slot of the same name runs once per row. Texts are held as QString
 * and passed to the parsers as UTF-8, so full-width characters arrive as several bytes each. A
 * parser reports rejection by an empty optional, and the general format is also read back through
 * ParseReal to tie both directions together.
 */
#include "model/number_text.h"

#include "test_locale.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace number_text;

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot before the others, so the locale is in place for every conversion
    // tested.
    void initTestCase();

    void acceptsReal_data();
    void acceptsReal();
    void rejectsReal_data();
    void rejectsReal();

    void acceptsCount_data();
    void acceptsCount();
    void rejectsCount_data();
    void rejectsCount();

    void twoDecimals_data();
    void twoDecimals();
    void twoDecimalsOfHugeValue();

    void general_data();
    void general();
};

// Run as the decimal-comma variant, the whole table must read the same.
void TestNumberText::initTestCase()
{
    QUILLOMET_USE_TEST_LOCALE();
}

void TestNumberText::acceptsReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "18" << 18.0;
    QTest::newRow("plus sign") << "+18" << 18.0;
    QTest::newRow("spaces around") << " 18 " << 18.0;
    QTest::newRow("tab and newline around") << "\t18\n" << 18.0;
    QTest::newRow("negative fraction") << "-0.5" << -0.5;
    QTest::newRow("no digit before point") << ".5" << 0.5;
    QTest::newRow("no digit after point") << "5." << 5.0;
    QTest::newRow("exponent") << "2.5e1" << 25.0;
    QTest::newRow("capital exponent, signed") << "25E-1" << 2.5;
    QTest::newRow("leading zeros") << "0018" << 18.0;
    // Equal to plain zero under ==, so only the signbit check in acceptsReal can tell whether the
    // sign was kept.
    QTest::newRow("negative zero") << "-0" << -0.0;
    QTest::newRow("nearest float, not a truncation") << "0.1" << 0.1;
    // The lower edge of what is accepted: a subnormal still counts as a value, while 1e-400, which
    // would become zero, is rejected below.
    QTest::newRow("smallest subnormal") << "5e-324" << std::numeric_limits<double>::denorm_min();
    QTest::newRow("largest float")
        << "1.7976931348623157e308" << std::numeric_limits<double>::max();
    // The exponent alone must not count as overflow: zero times any power of ten is zero.
    QTest::newRow("zero with a huge exponent") << "0e999999" << 0.0;
    // From here on come the characters an East Asian input method may produce for digits, point,
    // signs, exponent and space; they read like their ASCII counterparts.
    QTest::newRow("full-width digits") << "１８" << 18.0;
    QTest::newRow("ideographic full stop") << "18。5" << 18.5;
    QTest::newRow("halfwidth ideographic stop") << "18｡5" << 18.5;
    QTest::newRow("full-width point") << "18．5" << 18.5;
    QTest::newRow("full-width minus") << "－３" << -3.0;
    QTest::newRow("minus sign") << "−3" << -3.0;
    QTest::newRow("full-width plus") << "＋3" << 3.0;
    QTest::newRow("full-width exponent") << "1ｅ2" << 100.0;
    QTest::newRow("full-width capital exponent") << "1Ｅ2" << 100.0;
    QTest::newRow("ideographic space") << "　18　" << 18.0;
}

void TestNumberText::acceptsReal()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // toStdString encodes as UTF-8, so ParseReal has to recognise multi-byte sequences.
    const std::optional<double> parsed = ParseReal(text.toStdString());
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, value);
    QCOMPARE(std::signbit(*parsed), std::signbit(value));
}

void TestNumberText::rejectsReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "   ";
    QTest::newRow("ideographic space only") << "　";
    // The C library's strtod would accept this text and the next few, up to the hexadecimal float;
    // ParseReal must not.
    QTest::newRow("inf") << "inf";
    QTest::newRow("Infinity") << "Infinity";
    QTest::newRow("nan") << "nan";
    QTest::newRow("NaN(1)") << "NaN(1)";
    QTest::newRow("hexadecimal") << "0x12";
    QTest::newRow("hexadecimal float") << "0x1p3";
    // A comma is neither a grouping mark nor a decimal point, whatever the locale; accepting it
    // would leave open whether 1 or 1000 is meant.
    QTest::newRow("digit grouping") << "1,000";
    QTest::newRow("decimal comma") << "18,5";
    QTest::newRow("internal space") << "1 8";
    QTest::newRow("space after sign") << "- 18";
    QTest::newRow("unit after number") << "18mm";
    QTest::newRow("lone sign") << "-";
    QTest::newRow("lone point") << ".";
    QTest::newRow("sign and point") << "+.";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("exponent without mantissa") << "e5";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("overflow") << "1e400";
    QTest::newRow("negative overflow") << "-1e400";
    QTest::newRow("underflow") << "1e-400";
    QTest::newRow("other CJK character") << "十八";
    // The explicit length 3 keeps the NUL in the string; without it the text would end at "18",
    // which is valid.
    QTest::newRow("NUL inside") << QString::fromLatin1("18\0", 3);
}

void TestNumberText::rejectsReal()
{
    QFETCH(QString, text);
    QVERIFY(!ParseReal(text.toStdString()).has_value());
}

void TestNumberText::acceptsCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("whole") << "2" << 2;
    QTest::newRow("zero fraction") << "2.0" << 2;
    // Wholeness is judged by the value and not by the spelling, so a point or an exponent is
    // allowed: 2e1 is 20, and 3000e-2 further down is 30.
    QTest::newRow("exponent makes it whole") << "2e1" << 20;
    QTest::newRow("fraction made whole by exponent") << "2.5e1" << 25;
    QTest::newRow("negative zero") << "-0" << 0;
    // This row and the next are the limits of std::int16_t; one step beyond either is rejected
    // below.
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("smallest") << "-32768" << -32768;
    QTest::newRow("many leading zeros") << "000000000000000000000007" << 7;
    QTest::newRow("negative exponent, still whole") << "3000e-2" << 30;
    // The exponent does not fit in 64 bits, yet the value is zero, so its size must not lead to a
    // rejection.
    QTest::newRow("zero with a huge exponent") << "0e99999999999999999999" << 0;
    QTest::newRow("full-width with spaces") << "　－２　" << -2;
    QTest::newRow("plus sign") << "+4" << 4;
}

void TestNumberText::acceptsCount()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<std::int16_t> parsed = ParseCount(text.toStdString());
    QVERIFY(parsed.has_value());
    // Widened to int to match the type of the table's column.
    QCOMPARE(int(*parsed), value);
}

void TestNumberText::rejectsCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("fraction of a bar") << "2.5";
    QTest::newRow("one more than the largest") << "32768";
    QTest::newRow("one less than the smallest") << "-32769";
    QTest::newRow("exponent beyond range") << "1e5";
    // As a double this would round to exactly 32767 and look whole, so the check has to work on
    // the decimal digits.
    QTest::newRow("fraction hidden below float precision") << "32767.0000000000000001";
    // Close to zero but not whole, so it must not be rounded to a count of 0.
    QTest::newRow("tiny fraction") << "1e-30";
    QTest::newRow("huge exponent") << "1e99999999999999999999";
    QTest::newRow("not a number") << "two";
    QTest::newRow("inf") << "inf";
    QTest::newRow("decimal comma") << "2,0";
}

void TestNumberText::rejectsCount()
{
    QFETCH(QString, text);
    QVERIFY(!ParseCount(text.toStdString()).has_value());
}

void TestNumberText::twoDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("rounds down") << 508.923 << "508.92";
    QTest::newRow("rounds up") << 0.785375 << "0.79";
    QTest::newRow("pads with zeros") << 31415.0 << "31415.00";
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("negative zero has no sign") << -0.0 << "0.00";
    // The sign has to be judged after rounding: -0.0031415 becomes zero, and "-0.00" must not
    // appear.
    QTest::newRow("negative rounding to zero has no sign") << -0.0031415 << "0.00";
    QTest::newRow("negative") << -508.923 << "-508.92";
    QTest::newRow("tie away from zero") << 2356.125 << "2356.13";
    QTest::newRow("negative tie away from zero") << -2356.125 << "-2356.13";
    // Rounded to 15 significant digits first, the value is 18377.7750000000, a tie that goes up to
    // .78; rounding the binary value directly would give .77.
    QTest::newRow("tie read in decimal, binary just below") << 18377.774999999998 << "18377.78";
    QTest::newRow("tie, binary just above") << 157.07500000000002 << "157.08";
    QTest::newRow("tie rounding to a leading digit") << 0.005 << "0.01";
    // The nearest double lies just below 9.995, but in 15 digits it is a tie; the carry runs
    // through both decimals and adds a digit before the point.
    QTest::newRow("tie carrying into the units") << 9.995 << "10.00";
    QTest::newRow("below a tie") << 0.004999 << "0.00";
    QTest::newRow("tiny value") << 1e-300 << "0.00";
    QTest::newRow("no grouping") << 1234567.891 << "1234567.89";
    // Exactly 15 digits, so none of them is replaced by a zero.
    QTest::newRow("15 digits before the point") << 123456789012345.0 << "123456789012345.00";
}

void TestNumberText::twoDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatTwoDecimals(value)), text);
}

void TestNumberText::twoDecimalsOfHugeValue()
{
    // The largest double shows that the result has no fixed length limit and never switches to an
    // exponent.
    const std::string text = FormatTwoDecimals(std::numeric_limits<double>::max());
    // 1.79769313486232e308: 15 digits, then zeros to 309 digits before the point.
    QCOMPARE(text.size(), std::size_t {309 + 3});
    QCOMPARE(text.substr(0, 15), std::string("179769313486232"));
    // 309 digits before the point less the 15 significant ones leaves 294 zeros.
    QCOMPARE(text.substr(15, 294), std::string(294, '0'));
    QCOMPARE(text.substr(309), std::string(".00"));
}

void TestNumberText::general_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole value has no point") << 31415.0 << "31415";
    QTest::newRow("trailing zero drops") << 628.3 << "628.3";
    QTest::newRow("two decimals") << 508.92 << "508.92";
    QTest::newRow("below one") << 0.79 << "0.79";
    QTest::newRow("negative") << -508.92 << "-508.92";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    // Together with the next row this fixes the switch: below 1e15 the number is written out, from
    // 1e15 on it takes the exponent form.
    QTest::newRow("just below 1e15") << 999999999999999.9 << "999999999999999.9";
    QTest::newRow("1e15") << 1e15 << "1E+15";
    QTest::newRow("exponent form") << 7.85375e299 << "7.85375E+299";
    QTest::newRow("negative exponent form") << -2.5e20 << "-2.5E+20";
    // Very small values take the exponent form too, where FormatTwoDecimals gives "0.00" for the
    // same number.
    QTest::newRow("tiny diameter") << 1e-300 << "1E-300";
}

void TestNumberText::general()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatGeneral(value)), text);
    // Whatever is written, the exponent form included, must be accepted by ParseReal and give the
    // same value again.
    if (value != 0)
        QCOMPARE(ParseReal(text.toStdString()), value);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
