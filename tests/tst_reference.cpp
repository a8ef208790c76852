// The reference calculator that the random-use test and the fuzzers judge the program by, checked
// on the forms the program documents, so that a mismatch there points at the window or the model,
// not at the reference.
#include "tests/reference/reference_number.h"
#include "tests/reference/reference_total.h"

#include "test_locale.h"

#include <QTest>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Checks the reference in the order a value travels through it: text is read as a diameter or a
// count, rows are summed, the sum is rounded, and the total is written as text. Each step has a
// table of rows and a test that runs once per row, and the total test joins the last three steps.
// An empty optional stands for input that is refused or a total that overflows. The helpers here
// pass bytes on with their full length and compare doubles bit by bit.
std::string_view View(const QByteArray &text)
{
    return {text.constData(), static_cast<std::size_t>(text.size())};
}

// The == operator holds 0.0 and -0.0 equal, but their sign bits differ, so only a comparison of
// the bits can show that a total of zero carries no minus.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

class TestReference : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsText_data();
    void readsText();
    void fullWidthTwinReadsAsPlain_data();
    void fullWidthTwinReadsAsPlain();
    void roundedTotal_data();
    void roundedTotal();
    void total_data();
    void total();
    void text_data();
    void text();
};

// Run as the decimal-comma variant, the reference must still read and write a point.
void TestReference::initTestCase()
{
    QUILLOMET_USE_TEST_LOCALE();
}

// Each row feeds the same text to both readers. A text may be a diameter and no count, as 0.5 is,
// but no row has a count without a diameter.
void TestReference::readsText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<double>>("diameter");
    QTest::addColumn<std::optional<std::int16_t>>("count");
    // A table cell must have exactly the type of its column, so the empty cells are typed
    // optionals and not a bare std::nullopt.
    const std::optional<double> noDiameter;
    const std::optional<std::int16_t> noCount;
    // A plain std::optional(18) would be an optional of int and would not match the column's
    // std::int16_t.
    const auto count = [](std::int16_t value) { return std::optional(value); };
    QTest::newRow("plain") << QByteArray("18") << std::optional(18.0) << count(18);
    QTest::newRow("plus and spaces") << QByteArray(" +18 ") << std::optional(18.0) << count(18);
    QTest::newRow("tab and newline around")
        << QByteArray("\t18\n") << std::optional(18.0) << count(18);
    QTest::newRow("leading point") << QByteArray(".5") << std::optional(0.5) << noCount;
    QTest::newRow("trailing point") << QByteArray("5.") << std::optional(5.0) << count(5);
    QTest::newRow("exponent") << QByteArray("2.5e1") << std::optional(25.0) << count(25);
    QTest::newRow("full-width digits")
        << QByteArray("\uFF11\uFF18") << std::optional(18.0) << count(18);
    QTest::newRow("ideographic point") << QByteArray("18\u30025") << std::optional(18.5) << noCount;
    QTest::newRow("halfwidth ideographic point")
        << QByteArray("18\uFF615") << std::optional(18.5) << noCount;
    QTest::newRow("full-width minus")
        << QByteArray("\uFF0D\uFF13") << std::optional(-3.0) << count(-3);
    QTest::newRow("minus sign") << QByteArray("\u22123") << std::optional(-3.0) << count(-3);
    QTest::newRow("full-width capital exponent")
        << QByteArray("1\uFF252") << std::optional(100.0) << count(100);
    QTest::newRow("ideographic space")
        << QByteArray("\u30007\u3000") << std::optional(7.0) << count(7);
    QTest::newRow("empty") << QByteArray("") << noDiameter << noCount;
    QTest::newRow("spaces only") << QByteArray(" \u3000 ") << noDiameter << noCount;
    QTest::newRow("point alone") << QByteArray(".") << noDiameter << noCount;
    QTest::newRow("sign alone") << QByteArray("-") << noDiameter << noCount;
    QTest::newRow("space after sign") << QByteArray("- 18") << noDiameter << noCount;
    QTest::newRow("space inside") << QByteArray("1 8") << noDiameter << noCount;
    QTest::newRow("decimal comma") << QByteArray("1,5") << noDiameter << noCount;
    QTest::newRow("infinity word") << QByteArray("inf") << noDiameter << noCount;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << noDiameter << noCount;
    QTest::newRow("exponent without digits") << QByteArray("2e") << noDiameter << noCount;
    QTest::newRow("other CJK character") << QByteArray("十八") << noDiameter << noCount;
    // A full-width digit takes three bytes in UTF-8 and the last one is missing here. The whole
    // text is refused; the leading 1 is not read alone.
    QTest::newRow("cut-off full-width digit") << QByteArray("1\xEF\xBC") << noDiameter << noCount;
    // The explicit length keeps the NUL in the text. Without it QByteArray would stop at the NUL
    // and the row would test a plain 18.
    QTest::newRow("NUL inside") << QByteArray("18\0", 3) << noDiameter << noCount;
    QTest::newRow("too large") << QByteArray("1e400") << noDiameter << noCount;
    // The value lies below the smallest subnormal double, about 4.9e-324, and is refused rather
    // than read as zero. The next row, 4e-320, is subnormal but can still be held, so it is
    // accepted.
    QTest::newRow("too small") << QByteArray("1e-400") << noDiameter << noCount;
    QTest::newRow("subnormal") << QByteArray("4e-320") << std::optional(4e-320) << noCount;
    // With only zero digits the exponent changes nothing, so this is 0 and not too large.
    QTest::newRow("zero with huge exponent")
        << QByteArray("0e999999") << std::optional(0.0) << count(0);
    // This exponent does not fit even a 64-bit integer, so a reader that stored it unchecked would
    // overflow.
    QTest::newRow("count with an exponent beyond any")
        << QByteArray("1e99999999999999999999") << noDiameter << noCount;
    QTest::newRow("largest count") << QByteArray("32767") << std::optional(32767.0) << count(32767);
    // One past the largest std::int16_t: no count any more, but still a diameter. On the negative
    // side -32768 is still a count.
    QTest::newRow("count beyond") << QByteArray("32768") << std::optional(32768.0) << noCount;
    QTest::newRow("smallest count")
        << QByteArray("-32768") << std::optional(-32768.0) << count(-32768);
    QTest::newRow("whole with fraction zeros")
        << QByteArray("2.000") << std::optional(2.0) << count(2);
    QTest::newRow("count in exponent form")
        << QByteArray("0.3e2") << std::optional(30.0) << count(30);
    // The exponent moves the point two places left, to 30.00, and the digits after it are all
    // zero, so the number is whole.
    QTest::newRow("whole by a negative exponent")
        << QByteArray("3000e-2") << std::optional(30.0) << count(30);
    // Doubles near 32767 lie about 3.6e-12 apart, so the diameter becomes exactly 32767. The count
    // must be judged from the digits, because the double no longer shows the fraction.
    QTest::newRow("fraction below float precision")
        << QByteArray("32767.0000000000000001") << std::optional(32767.0) << noCount;
}

void TestReference::readsText()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<double>, diameter);
    QFETCH(std::optional<std::int16_t>, count);
    QCOMPARE(ReferenceDiameter(View(text)), diameter);
    QCOMPARE(ReferenceCount(View(text)), count);
}

void TestReference::fullWidthTwinReadsAsPlain_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("every digit") << QByteArray("1234567890");
    QTest::newRow("signs, point and exponent") << QByteArray("-12.5e+3");
    QTest::newRow("capital exponent") << QByteArray("+.5E-7");
}

// The twins are made by the code-point offset of the full-width block and read through the list
// of forms: the two must agree.
void TestReference::fullWidthTwinReadsAsPlain()
{
    QFETCH(QByteArray, plain);
    const std::string twin = FullWidthTwin(View(plain));
    // If the twin came back unchanged, the comparison below would pass without testing any
    // full-width form.
    QVERIFY(twin != View(plain));
    const std::optional<ReferenceNumber> number = ReadNumber(twin);
    QVERIFY(number);
    // The ASCII form must keep the plus sign and the case of the exponent letter, as in +.5E-7.
    QCOMPARE(QByteArray::fromStdString(number->ascii), plain);
}

void TestReference::roundedTotal_data()
{
    QTest::addColumn<double>("sum");
    QTest::addColumn<std::optional<double>>("rounded");
    QTest::newRow("rounds down") << 508.923 << std::optional(508.92);
    // At 15 significant digits this is 18377.7750000000, a tie that goes up to 18377.78. Rounding
    // the binary value directly would give 18377.77.
    QTest::newRow("tie read in decimal, binary just below")
        << 18377.774999999998 << std::optional(18377.78);
    QTest::newRow("tie carrying into the units") << 9.995 << std::optional(10.0);
    QTest::newRow("huge value") << 1e300 << std::optional(1e300);
    QTest::newRow("negative rounding to zero is +0") << -0.0031415 << std::optional(0.0);
    QTest::newRow("negative zero is +0") << -0.0 << std::optional(0.0);
    // DBL_MAX is about 1.7976931348623157e308. Cut to 15 digits it rounds up to
    // 1.79769313486232e308, which no double can hold.
    QTest::newRow("15 digits of the largest float overflow") << DBL_MAX << std::optional<double>();
}

void TestReference::roundedTotal()
{
    QFETCH(double, sum);
    QFETCH(std::optional<double>, rounded);
    const std::optional<double> reference = ReferenceRoundedTotal(sum);
    // Both must hold a value or both be empty. A mismatch returns here, so reference may be
    // dereferenced below whenever rounded holds a value.
    QCOMPARE(reference.has_value(), rounded.has_value());
    if (rounded)
        QVERIFY2(SameBits(*reference, *rounded),
            qPrintable(QStringLiteral("%1, expected %2")
                           .arg(*reference, 0, 'g', 17)
                           .arg(*rounded, 0, 'g', 17)));
}

void TestReference::total_data()
{
    QTest::addColumn<double>("d1");
    QTest::addColumn<int>("n1");
    QTest::addColumn<double>("d2");
    QTest::addColumn<int>("n2");
    QTest::addColumn<double>("d3");
    QTest::addColumn<int>("n3");
    QTest::addColumn<QString>("shown");
    // The model's worked values are the model's tests; these are the reference's own corners.
    QTest::newRow("tie at 15 digits rounds away from zero")
        << 30.0 << 26 << 0.0 << 0 << 0.0 << 0 << "18377.78";
    QTest::newRow("negative tie rounds away from zero")
        << 30.0 << -26 << 0.0 << 0 << 0.0 << 0 << "-18377.78";
    QTest::newRow("tiny negative has no sign") << 0.01 << -1 << 0.0 << 0 << 0.0 << 0 << "0";
    QTest::newRow("exponent form") << 1e10 << 4 << 0.0 << 0 << 0.0 << 0 << "3.1415E+20";
    // The square of 1e160 is 1e320, beyond the range of a double, so there is no total and the
    // expected text is empty.
    QTest::newRow("overflow") << 1e160 << 1 << 0.0 << 0 << 0.0 << 0 << "";
}

void TestReference::total()
{
    QFETCH(double, d1);
    QFETCH(int, n1);
    QFETCH(double, d2);
    QFETCH(int, n2);
    QFETCH(double, d3);
    QFETCH(int, n3);
    QFETCH(QString, shown);
    // The columns are int so that the rows can use plain literals; the counts are narrowed here
    // and must fit std::int16_t.
    const ReferenceRows rows {{{d1, static_cast<std::int16_t>(n1)},
        {d2, static_cast<std::int16_t>(n2)}, {d3, static_cast<std::int16_t>(n3)}}};
    const std::optional<double> total = ReferenceRoundedTotal(ReferenceSum(rows));
    QCOMPARE(QString::fromStdString(total ? ReferenceText(*total) : ""), shown);
}

void TestReference::text_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative zero") << -0.0 << "0";
    // Plain form needs 16 significant digits here, so the writer must not cut the value to 15,
    // which would turn it into 1e15 and the exponent form of the next row.
    QTest::newRow("just below 1e15") << 999999999999999.9 << "999999999999999.9";
    QTest::newRow("1e15") << 1e15 << "1E+15";
    QTest::newRow("three-digit exponent") << -7.85375e299 << "-7.85375E+299";
    QTest::newRow("1e-4 is plain") << 0.0001 << "0.0001";
    // The exponent is padded to two digits, while the row with E+299 shows that a longer one is
    // written in full.
    QTest::newRow("below 1e-4") << 1.5e-5 << "1.5E-05";
}

void TestReference::text()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ReferenceText(value)), text);
}

QTEST_APPLESS_MAIN(TestReference)
#include "tst_reference.moc"
