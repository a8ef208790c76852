#include "model/bar_area_model.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Rows 1, 2 and 3 as the boxes would hold them.
struct Inputs
{
    QString d1, c1, d2, c2, d3, c3;
};

void Fill(BarAreaModel &model, const Inputs &in)
{
    const QString *texts[] = {&in.d1, &in.c1, &in.d2, &in.c2, &in.d3, &in.c3};
    for (int row = 1; row <= 3; ++row) {
        QCOMPARE(model.SetDiameter(row, texts[2 * row - 2]->toStdString()), ModelResult::Success);
        QCOMPARE(model.SetCount(row, texts[2 * row - 1]->toStdString()), ModelResult::Success);
    }
}

} // namespace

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

void TestBarAreaModel::total_data()
{
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QString>("shown");
    QTest::newRow("start values") << Inputs {"18", "2", "20", "0", "22", "0"} << "508.92";
    QTest::newRow("3.1415, not pi") << Inputs {"25", "4", "0", "0", "0", "0"} << "1963.44";
    QTest::newRow("trailing zero drops") << Inputs {"20", "2", "20", "0", "22", "0"} << "628.3";
    QTest::newRow("all three rows") << Inputs {"18", "2", "20", "3", "22", "2"} << "2211.62";
    QTest::newRow("rounds up") << Inputs {"1", "1", "0", "0", "0", "0"} << "0.79";
    QTest::newRow("whole total, no point") << Inputs {"200", "1", "0", "0", "0", "0"} << "31415";
    QTest::newRow("negative count") << Inputs {"18", "-2", "20", "0", "22", "0"} << "-508.92";
    QTest::newRow("negative diameter") << Inputs {"-18", "2", "20", "0", "22", "0"} << "508.92";
    QTest::newRow("all counts zero") << Inputs {"18", "0", "20", "0", "22", "0"} << "0";
    QTest::newRow("zero diameter drops the row")
        << Inputs {"0", "5", "20", "1", "0", "9"} << "314.15";
    QTest::newRow("tie 2356.125 away from zero")
        << Inputs {"10", "30", "0", "0", "0", "0"} << "2356.13";
    QTest::newRow("tie whose binary sum is below it")
        << Inputs {"30", "26", "0", "0", "0", "0"} << "18377.78";
    QTest::newRow("tie 157.075") << Inputs {"10", "2", "0", "0", "0", "0"} << "157.08";
    QTest::newRow("negative tie") << Inputs {"10", "-30", "0", "0", "0", "0"} << "-2356.13";
    QTest::newRow("negative tie in row 3") << Inputs {"0", "0", "0", "0", "10", "-6"} << "-471.23";
    QTest::newRow("rounds to zero, no minus") << Inputs {"0.01", "-1", "0", "0", "0", "0"} << "0";
    QTest::newRow("negative zero diameter") << Inputs {"-0", "-3", "0", "0", "0", "0"} << "0";
    QTest::newRow("huge total in exponent form")
        << Inputs {"1e150", "1", "0", "0", "0", "0"} << "7.85375E+299";
    QTest::newRow("rows cancel") << Inputs {"10", "2", "10", "-2", "0", "0"} << "0";
}

void TestBarAreaModel::total()
{
    QFETCH(Inputs, inputs);
    QFETCH(QString, shown);
    BarAreaModel model;
    Fill(model, inputs);
    QCOMPARE(model.ComputeTotal(), ModelResult::Success);
    QCOMPARE(QString::fromStdString(model.TotalText()), shown);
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
    const auto set = isCount ? &BarAreaModel::SetCount : &BarAreaModel::SetDiameter;
    QCOMPARE((model.*set)(2, text.toStdString()), ModelResult::ConversionFailed);
    QCOMPARE(model.Row(2).Diameter, 20.0);
    QCOMPARE(model.Row(2).Count, std::int16_t {3});
    QCOMPARE(model.Row(1).Diameter, 18.0);
    QCOMPARE(model.Row(3).Count, std::int16_t {4});
}

void TestBarAreaModel::overflowKeepsLastTotal_data()
{
    QTest::addColumn<Inputs>("inputs");
    QTest::newRow("one row overflows") << Inputs {"1e200", "1", "0", "0", "0", "0"};
    QTest::newRow("overflow before the division by 4") << Inputs {"1e154", "1", "0", "0", "0", "0"};
    QTest::newRow("the sum overflows") << Inputs {"1e154", "2", "1e154", "2", "1e154", "2"};
    QTest::newRow("infinities of both signs") << Inputs {"1e200", "1", "1e200", "-1", "0", "0"};
}

void TestBarAreaModel::overflowKeepsLastTotal()
{
    QFETCH(Inputs, inputs);
    BarAreaModel model;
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
    QCOMPARE(model.ComputeTotal(), ModelResult::Success);
    QCOMPARE(model.TotalArea(), first);
    QCOMPARE(model.TotalText(), firstText);
}

// Floating-point addition is not associative: adding row 3 to row 2 first would cancel them
// exactly and keep row 1's 0.00785375, showing 0.01.
void TestBarAreaModel::rowThreeIsAddedLast()
{
    BarAreaModel model;
    Fill(model, {"0.1", "1", "1e8", "1", "1e8", "-1"});
    QCOMPARE(model.ComputeTotal(), ModelResult::Success);
    QCOMPARE(model.TotalText(), std::string("0"));
}

void TestBarAreaModel::rowOutsideOneToThreeThrows()
{
    BarAreaModel model;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.SetDiameter(0, "1"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.SetCount(4, "1"));
}

QTEST_APPLESS_MAIN(TestBarAreaModel)
#include "tst_bar_area_model.moc"
