/*
 * Checks how a total too long for its box is shortened, with the box given as a callback that
 * accepts or refuses a text. A table fixes the exact text for chosen widths, and a random test
 * then tries many totals in every width from 1 to 24 characters. That test does not predict the
 * text; it requires a leading digit, a good reason for any overflow, and a reading that still
 * agrees with the value.
 */
#include "events/shortened_total.h"
#include "model/number_text.h"
#include "tests/total_reading.h"

#include <QTest>

#include <cctype>
#include <random>

namespace {

// A box as wide as some characters of one width: the measure a front end gives.
FitsInBox CharactersFit(int room)
{
    return [room](const std::string &text) {
        int characters = 0;
        for (const char c : text)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return characters <= room;
    };
}

} // namespace

class TestShortenedTotal : public QObject
{
    Q_OBJECT

private slots:
    void shorterForms_data();
    void shorterForms();
    void neverReadsAsAnotherNumber();
};

void TestShortenedTotal::shorterForms_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("room"); // in characters
    QTest::addColumn<QString>("shown");
    QTest::newRow("fits whole") << "508.92" << 6 << "508.92";
    // "837832689.…" would fill the 11 characters exactly, so this row shows that the point goes
    // along with the last decimal.
    QTest::newRow("the decimals and the point give way") << "837832689.82" << 11 << "837832689…";
    // A fixed total moved to exponent form is rounded, not cut: 2.35607… becomes 2.3561, with no
    // ellipsis.
    QTest::newRow("11 whole digits: exponent form") << "23560778777.36" << 10 << "2.3561E+10";
    QTest::newRow("negative, 11 whole digits") << "-23560778777.36" << 10 << "-2.356E+10";
    QTest::newRow("9 whole digits in 8") << "837832689.82" << 8 << "8.38E+08";
    QTest::newRow("one digit and the exponent") << "23560778777.36" << 5 << "2E+10";
    QTest::newRow("too narrow for one digit and the exponent: still the digit")
        << "-2356077877.36" << 5 << "-2E+09";
    QTest::newRow("whole number, no point") << "31415000000000" << 9 << "3.142E+13";
    // A total already in exponent form is cut, not rounded: 7.85375 becomes 7.8…, and the ellipsis
    // marks the missing digits.
    QTest::newRow("exponent form: digits cut") << "7.85375E+299" << 9 << "7.8…E+299";
    QTest::newRow("no point left dangling") << "7.85375E+299" << 8 << "7…E+299";
    QTest::newRow("negative exponent") << "-7.85375E-299" << 10 << "-7.8…E-299";
    QTest::newRow("the sign and the leading digit are never cut")
        << "-7.85375E-299" << 7 << "-7…E-299";
    QTest::newRow("nothing fits: the shortest form that has the digit")
        << "-7.85375E-299" << 3 << "-7…E-299";
    QTest::newRow("the exponent is never cut") << "7.85375E+299" << 6 << "7…E+299";
    // An ellipsis would stand for nothing here, so the total comes back unchanged although it is
    // too wide.
    QTest::newRow("one digit only: nothing to cut") << "7E+299" << 3 << "7E+299";
    QTest::newRow("no number: the ellipsis") << "abcdef" << 3 << "…";
}

void TestShortenedTotal::shorterForms()
{
    QFETCH(QString, total);
    QFETCH(int, room);
    QFETCH(QString, shown);
    QCOMPARE(
        QString::fromStdString(ShortenedTotal(total.toStdString(), CharactersFit(room))), shown);
}

// Every total the model can show, in every room: what is drawn stands for the total, never for a
// number of another sign or size.
void TestShortenedTotal::neverReadsAsAnotherNumber()
{
    std::mt19937_64 random(20261225);
    std::uniform_real_distribution<double> exponent(-3, 300);
    for (int i = 0; i < 3000; ++i) {
        double value = std::pow(10.0, exponent(random)) * (random() % 2 ? -1 : 1);
        // Passing through the two-decimal text and back makes value the very number that total is
        // formatted from, which the comparison at the end relies on.
        value = *number_text::ParseReal(number_text::FormatTwoDecimals(value));
        const std::string total = number_text::FormatGeneral(value);
        for (int room = 1; room <= 24; ++room) {
            const std::string shown = ShortenedTotal(total, CharactersFit(room));
            const std::string where = total + " in " + std::to_string(room) + ": " + shown;
            // The length of the sign and first digit, 2 for "-7" and 1 for "7"; the first digit is
            // thus at leading - 1.
            const std::size_t leading = value < 0 ? 2 : 1;
            // The size is tested first so that the index is valid. The cast is needed because the
            // ellipsis has bytes that are negative in a signed char, which isdigit must not be
            // given.
            QVERIFY2(shown.size() >= leading
                    && std::isdigit(static_cast<unsigned char>(shown[leading - 1])),
                where.c_str());
            // Too wide only where nothing is left to cut: the sign, one digit, the exponent.
            const std::string mantissa = shown.substr(0, shown.find('E'));
            // Without an E, mantissa is the whole text, hence the separate search for it.
            // "-7…E-299" may overflow 7 characters: its mantissa is the two leading characters and
            // the ellipsis.
            QVERIFY2(CharactersFit(room)(shown)
                    || (shown.find('E') != std::string::npos
                        && (mantissa.size() == leading
                            || mantissa == shown.substr(0, leading) + "…")),
                where.c_str());
            // Tested for overflowing texts too: a narrow room never excuses a misleading number.
            QVERIFY2(ReadsAs(shown, value),
                (total + " in " + std::to_string(room) + " reads as " + shown).c_str());
        }
    }
}

QTEST_APPLESS_MAIN(TestShortenedTotal)
#include "tst_shortened_total.moc"
