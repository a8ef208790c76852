#include "fake_window_texts.h"

#include <QTest>

#include <vector>

namespace {

struct Stored
{
    Box box;
    ModelResult result;
    double row1Diameter;
};

} // namespace

Q_DECLARE_METATYPE(Box)

class TestForm8Events : public QObject
{
    Q_OBJECT

private slots:
    void loadStoresThroughChangeAlone();
    void loadStoresNothingByItself();
    void clickAfterLoadShowsStartTotal();
    void typingStoresEveryKeystroke();
    void backspacesStoreOneThenFail();
    void changeAfterClickKeepsOldTotal();
    void overflowingClickKeepsResultBox();
    void typingIntoResultBoxChangesNothing();
    void changeStoresEachBoxInItsValue_data();
    void changeStoresEachBoxInItsValue();
};

void TestForm8Events::loadStoresThroughChangeAlone()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    std::vector<Box> changed;
    window.afterChange = [&](Box box, ModelResult result) {
        QCOMPARE(result, ModelResult::Success);
        changed.push_back(box);
    };
    window.Events().Load();

    const std::vector<Box> fillOrder {
        Box::Text1, Box::Text2, Box::Text3, Box::Text4, Box::Text6, Box::Text7};
    QCOMPARE(changed, fillOrder);
    QCOMPARE(model.Row(1).Diameter, 18.0);
    QCOMPARE(model.Row(1).Count, std::int16_t {2});
    QCOMPARE(model.Row(2).Diameter, 20.0);
    QCOMPARE(model.Row(2).Count, std::int16_t {0});
    QCOMPARE(model.Row(3).Diameter, 22.0);
    QCOMPARE(model.Row(3).Count, std::int16_t {0});
    QCOMPARE(window.Text(Box::Text1), std::string("18"));
    QCOMPARE(window.Text(Box::Text7), std::string("0"));
    QCOMPARE(window.Text(Box::Text5), std::string());
    QCOMPARE(model.TotalArea(), 0.0);
}

void TestForm8Events::loadStoresNothingByItself()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.SuppressChange();
    window.Events().Load();
    QCOMPARE(window.Text(Box::Text3), std::string("20"));
    QCOMPARE(model.Row(1).Diameter, 0.0);
    QCOMPARE(model.Row(3).Diameter, 0.0);
    QCOMPARE(model.Row(1).Count, std::int16_t {0});
}

void TestForm8Events::clickAfterLoadShowsStartTotal()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Events().Load();
    QCOMPARE(window.Events().Command1Click(), ModelResult::Success);
    QCOMPARE(window.Text(Box::Text5), std::string("508.92"));
}

void TestForm8Events::typingStoresEveryKeystroke()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Events().Load();
    window.Backspace(Box::Text1);
    window.Backspace(Box::Text1);

    std::vector<double> stored;
    window.afterChange = [&](Box, ModelResult) { stored.push_back(model.Row(1).Diameter); };
    window.Type(Box::Text1, "25");
    QCOMPARE(stored, (std::vector<double> {2, 25}));
}

void TestForm8Events::backspacesStoreOneThenFail()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Events().Load();

    std::vector<Stored> stored;
    window.afterChange = [&](Box box, ModelResult result) {
        stored.push_back({box, result, model.Row(1).Diameter});
    };
    window.Backspace(Box::Text1);
    window.Backspace(Box::Text1);
    QCOMPARE(stored.size(), std::size_t {2});
    QCOMPARE(stored[0].result, ModelResult::Success);
    QCOMPARE(stored[0].row1Diameter, 1.0);
    QCOMPARE(stored[1].result, ModelResult::ConversionFailed);
    QCOMPARE(stored[1].row1Diameter, 1.0);

    // The empty box is not zero: the total still uses diameter 1.
    window.Events().Command1Click();
    QCOMPARE(window.Text(Box::Text5), std::string("1.57"));
}

void TestForm8Events::changeAfterClickKeepsOldTotal()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Events().Load();
    window.Events().Command1Click();
    window.Type(Box::Text4, "3");
    QCOMPARE(model.Row(2).Count, std::int16_t {3});
    QCOMPARE(window.Text(Box::Text5), std::string("508.92"));
    window.Events().Command1Click();
    QCOMPARE(window.Text(Box::Text5), std::string("1451.37"));
}

void TestForm8Events::overflowingClickKeepsResultBox()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Events().Load();
    window.Events().Command1Click();
    window.SetText(Box::Text1, "1e200");
    QCOMPARE(window.Events().Command1Click(), ModelResult::ComputeOverflow);
    QCOMPARE(window.Text(Box::Text5), std::string("508.92"));
}

void TestForm8Events::typingIntoResultBoxChangesNothing()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Events().Load();
    window.Type(Box::Text5, "99");
    QCOMPARE(model.Row(1).Diameter, 18.0);
    QCOMPARE(model.Row(2).Diameter, 20.0);
    QCOMPARE(model.Row(3).Diameter, 22.0);
    QCOMPARE(model.TotalArea(), 0.0);
    window.Events().Command1Click();
    QCOMPARE(window.Text(Box::Text5), std::string("508.92"));
}

void TestForm8Events::changeStoresEachBoxInItsValue_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("isCount");
    QTest::newRow("Text1: row 1 diameter") << Box::Text1 << 1 << false;
    QTest::newRow("Text2: row 1 count") << Box::Text2 << 1 << true;
    QTest::newRow("Text3: row 2 diameter") << Box::Text3 << 2 << false;
    QTest::newRow("Text4: row 2 count") << Box::Text4 << 2 << true;
    QTest::newRow("Text6: row 3 diameter") << Box::Text6 << 3 << false;
    QTest::newRow("Text7: row 3 count") << Box::Text7 << 3 << true;
}

void TestForm8Events::changeStoresEachBoxInItsValue()
{
    QFETCH(Box, box);
    QFETCH(int, row);
    QFETCH(bool, isCount);
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Events().Load();
    const BarAreaModel before = model;
    window.SetText(box, "7");

    for (int r = 1; r <= 3; ++r) {
        const bool countChanged = r == row && isCount;
        const bool diameterChanged = r == row && !isCount;
        QCOMPARE(model.Row(r).Count, countChanged ? std::int16_t {7} : before.Row(r).Count);
        QCOMPARE(model.Row(r).Diameter, diameterChanged ? 7.0 : before.Row(r).Diameter);
    }
    QCOMPARE(window.Text(Box::Text5), std::string());
}

QTEST_APPLESS_MAIN(TestForm8Events)
#include "tst_form8_events.moc"
