/*
 * Checks BarAreaModel through its public calls alone: texts go in by SetDiameter and SetCount,
 * ComputeTotal turns the stored rows into a total, and TotalArea and TotalText give it back as
 * number and text. Each test builds its own model, so none depends on another having run. Qt Test
 * pairs a slot with the one of the same name ending in _data, and runs it once per row of that
 * table. Besides the sums, the tests pin what must survive a failure: the stored value after a bad
 * text, the last total after an overflow.
 */
#include "model/bar_area_model.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Rows 1, 2 and 3 as the boxes would hold them.
struct Inputs
{
    // Diameter then count, row by row: Fill and the brace initialisers below rely on this order.
    QString d1, c1, d2, c2, d3, c3;
};

// Only for texts that convert. A failed QCOMPARE returns from Fill alone: the calling test is
// marked as failed but runs on.
void Fill(BarAreaModel &model, const Inputs &in)
{
    const QString *texts[] = {&in.d1, &in.c1, &in.d2, &in.c2, &in.d3, &in.c3};
    for (int row = 1; row <= 3; ++row) {
        // Rows count from 1, the array from 0: row 2 takes texts[2], its diameter, and texts[3],
        // its count.
        QCOMPARE(model.SetDiameter(row, texts[2 * row - 2]->toStdString()), ModelResult::Success);
        QCOMPARE(model.SetCount(row, texts[2 * row - 1]->toStdString()), ModelResult::Success);
    }
}

} // namespace

// Lets Inputs be a test data column. The macro specialises a Qt template, so it must stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Inputs)

class TestBarAreaModel : public QObject
{
    Q_OBJECT

private slots:
    void startsAtZero();
    void total_data();
    void total();
    void failedConversionKeepsValue_data();
    void failedConversionKeepsValue();
    void overflowKeepsLastTotal_data();
    void overflowKeepsLastTotal();
    void computeTwiceIsStable();
    void rowThreeIsAddedLast();
    void rowOutsideOneToThreeThrows();
};

void TestBarAreaModel::startsAtZero()
{
    const BarAreaModel model;
    for (int row = 1; row <= 3; ++row) {
        QCOMPARE(model.Row(row).Diameter, 0.0);
        QCOMPARE(model.Row(row).Count, std::int16_t {0});
    }
    QCOMPARE(model.TotalArea(), 0.0);
}

// The worked totals stand in tests/worked_totals.tsv, which the web page's tests read too.
void TestBarAreaModel::total_data()
{
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QString>("shown");
    QFile file(QStringLiteral(QUILLOMET_WORKED_TOTALS));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    const QStringList header = {"name", "d1", "c1", "d2", "c2", "d3", "c3", "shown"};
    bool headerRead = false;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // The last line of the file may come without a newline, so the cut is conditional.
        if (line.endsWith(u'\n'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Empty cells are kept by split, so a blank value still counts towards the eight columns.
        const QStringList cells = line.split(u'\t');
        QVERIFY2(cells.size() == header.size(), qPrintable(line));
        // The first line that is neither blank nor a comment must be the header, so reordered
        // columns fail here instead of feeding values to the wrong boxes.
        if (!headerRead) {
            QCOMPARE(cells, header);
            headerRead = true;
            continue;
        }
        QTest::newRow(qPrintable(cells[0]))
            << Inputs {cells[1], cells[2], cells[3], cells[4], cells[5], cells[6]} << cells[7];
    }
    QVERIFY2(headerRead, "worked_totals.tsv holds no table");
}

void TestBarAreaModel::total()
{
    QFETCH(Inputs, inputs);
    QFETCH(QString, shown);
    BarAreaModel model;
    Fill(model, inputs);
    QCOMPARE(model.ComputeTotal(), ModelResult::Success);
    QCOMPARE(QString::fromStdString(model.TotalText()), shown);
    // The stored total is the rounded one: it matches the shown text read back, not the raw sum.
    QCOMPARE(model.TotalArea(), shown.toDouble());
}

void TestBarAreaModel::failedConversionKeepsValue_data()
{
    QTest::addColumn<bool>("isCount");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty diameter") << false << "";
    QTest::newRow("diameter with a unit") << false << "18mm";
    QTest::newRow("diameter beyond the float range") << false << "1e400";
    QTest::newRow("empty count") << true << "";
    QTest::newRow("count one past the largest") << true << "32768";
    QTest::newRow("fraction of a bar") << true << "2.5";
}

void TestBarAreaModel::failedConversionKeepsValue()
{
    QFETCH(bool, isCount);
    QFETCH(QString, text);
    BarAreaModel model;
    Fill(model, {"18", "2", "20", "3", "22", "4"});
    // Both setters share one signature, so a single member pointer serves either kind of row.
    const auto set = isCount ? &BarAreaModel::SetCount : &BarAreaModel::SetDiameter;
    QCOMPARE((model.*set)(2, text.toStdString()), ModelResult::ConversionFailed);
    // Both fields of row 2 are checked whichever setter failed, then a neighbour on each side.
    QCOMPARE(model.Row(2).Diameter, 20.0);
    QCOMPARE(model.Row(2).Count, std::int16_t {3});
    QCOMPARE(model.Row(1).Diameter, 18.0);
    QCOMPARE(model.Row(3).Count, std::int16_t {4});
}

void TestBarAreaModel::overflowKeepsLastTotal_data()
{
    QTest::addColumn<Inputs>("inputs");
    QTest::newRow("one row overflows") << Inputs {"1e200", "1", "0", "0", "0", "0"};
    // 3.1415 * 1e154 * 1e154 is 3.1415e308, past the largest double, about 1.797e308; a quarter of
    // it would have fitted.
    QTest::newRow("overflow before the division by 4") << Inputs {"1e154", "1", "0", "0", "0", "0"};
    QTest::newRow("the sum overflows") << Inputs {"1e154", "2", "1e154", "2", "1e154", "2"};
    // Infinity plus minus infinity is NaN, so a check for infinity alone would let this row
    // through.
    QTest::newRow("infinities of both signs") << Inputs {"1e200", "1", "1e200", "-1", "0", "0"};
}

void TestBarAreaModel::overflowKeepsLastTotal()
{
    QFETCH(Inputs, inputs);
    BarAreaModel model;
    // Leaves a total to keep: 2 * 3.1415 * 18 * 18 / 4 = 508.923, rounded to 508.92.
    Fill(model, {"18", "2", "20", "0", "22", "0"});
    QCOMPARE(model.ComputeTotal(), ModelResult::Success);
    Fill(model, inputs);
    QCOMPARE(model.ComputeTotal(), ModelResult::ComputeOverflow);
    QCOMPARE(model.TotalArea(), 508.92);
    QCOMPARE(model.TotalText(), std::string("508.92"));
}

void TestBarAreaModel::computeTwiceIsStable()
{
    BarAreaModel model;
    Fill(model, {"18", "2", "20", "3", "22", "2"});
    QCOMPARE(model.ComputeTotal(), ModelResult::Success);
    const double first = model.TotalArea();
    const std::string firstText = model.TotalText();
    // A total added onto the previous one would double here, from 2211.62.
    QCOMPARE(model.ComputeTotal(), ModelResult::Success);
    QCOMPARE(model.TotalArea(), first);
    QCOMPARE(model.TotalText(), firstText);
}

// Floating-point addition is not associative: adding row 3 to row 2 first would cancel them
// exactly and keep row 1's 0.00785375, showing 0.01.
void TestBarAreaModel::rowThreeIsAddedLast()
{
    BarAreaModel model;
    // Rows 2 and 3 are 7.85375e15 and its negative. Doubles of that size lie 1 apart, so row 1's
    // share is lost before row 3 cancels row 2.
    Fill(model, {"0.1", "1", "1e8", "1", "1e8", "-1"});
    QCOMPARE(model.ComputeTotal(), ModelResult::Success);
    QCOMPARE(model.TotalText(), std::string("0"));
}

void TestBarAreaModel::rowOutsideOneToThreeThrows()
{
    BarAreaModel model;
    // The text is a good number, so only the row, one step outside either end, can cause the
    // throw.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.SetDiameter(0, "1"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.SetCount(4, "1"));
}

QTEST_APPLESS_MAIN(TestBarAreaModel)
#include "tst_bar_area_model.moc"
