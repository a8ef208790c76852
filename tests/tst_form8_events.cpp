#include "fake_window_texts.h"

#include "events/accessible_names.h"
#include "events/reasons.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// A window whose boxes report no change, to show what Load stores by itself.
class SilentTexts final : public WindowTexts
{
public:
    std::string Text(Box box) const override
    {
        const auto found = m_texts.find(box);
        return found == m_texts.end() ? std::string {} : found->second;
    }
    void SetText(Box box, const std::string &text) override { m_texts[box] = text; }

private:
    std::map<Box, std::string> m_texts;
};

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
    void replacementShowsTheCueOfItsChange();
    void overflowCallsOnlyAClicksTotalThePrevious_data();
    void overflowCallsOnlyAClicksTotalThePrevious();
    void labelsNameEachBoxAndTheButton();
    void aPressIsAnnouncedByTheResultBoxsName_data();
    void aPressIsAnnouncedByTheResultBoxsName();
    void changeStoresEachBoxInItsValue_data();
    void changeStoresEachBoxInItsValue();
};

void TestForm8Events::loadStoresThroughChangeAlone()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    std::vector<Box> changed;
    window.afterCue = [&](Box box, ModelResult result) {
        QCOMPARE(result, ModelResult::Success);
        changed.push_back(box);
    };
    window.Window().Load();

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
    SilentTexts window;
    Form8Events(model, window).Load();
    QCOMPARE(window.Text(Box::Text3), std::string("20"));
    QCOMPARE(model.Row(1).Diameter, 0.0);
    QCOMPARE(model.Row(3).Diameter, 0.0);
    QCOMPARE(model.Row(1).Count, std::int16_t {0});
}

void TestForm8Events::clickAfterLoadShowsStartTotal()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Window().Load();
    QCOMPARE(window.Window().Click(), ModelResult::Success);
    QCOMPARE(window.Text(Box::Text5), std::string("508.92"));
}

void TestForm8Events::typingStoresEveryKeystroke()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Window().Load();
    window.Backspace(Box::Text1);
    window.Backspace(Box::Text1);

    std::vector<double> stored;
    window.afterCue = [&](Box, ModelResult) { stored.push_back(model.Row(1).Diameter); };
    window.Type(Box::Text1, "25");
    QCOMPARE(stored, (std::vector<double> {2, 25}));
}

void TestForm8Events::backspacesStoreOneThenFail()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Window().Load();

    std::vector<Stored> stored;
    window.afterCue = [&](Box box, ModelResult result) {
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
    window.Window().Click();
    QCOMPARE(window.Text(Box::Text5), std::string("1.57"));
}

void TestForm8Events::changeAfterClickKeepsOldTotal()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Window().Load();
    window.Window().Click();
    window.Type(Box::Text4, "3");
    QCOMPARE(model.Row(2).Count, std::int16_t {3});
    QCOMPARE(window.Text(Box::Text5), std::string("508.92"));
    window.Window().Click();
    QCOMPARE(window.Text(Box::Text5), std::string("1451.37"));
}

void TestForm8Events::overflowingClickKeepsResultBox()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Window().Load();
    window.Window().Click();
    window.SetText(Box::Text1, "1e200");
    QCOMPARE(window.Window().Click(), ModelResult::ComputeOverflow);
    QCOMPARE(window.Text(Box::Text5), std::string("508.92"));
}

void TestForm8Events::typingIntoResultBoxChangesNothing()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Window().Load();
    window.Type(Box::Text5, "99");
    QCOMPARE(model.Row(1).Diameter, 18.0);
    QCOMPARE(model.Row(2).Diameter, 20.0);
    QCOMPARE(model.Row(3).Diameter, 22.0);
    QCOMPARE(model.TotalArea(), 0.0);
    window.Window().Click();
    QCOMPARE(window.Text(Box::Text5), std::string("508.92"));
}

// The cue of a Change is shown before the replacement that raised it returns; the Click's cue,
// on the result box, after the Change of the total it shows.
void TestForm8Events::replacementShowsTheCueOfItsChange()
{
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Window().Load();
    std::vector<std::pair<Box, std::string>> shown;
    window.afterCue = [&](Box box, ModelResult) { shown.emplace_back(box, window.Cue(box)); };
    window.SetText(Box::Text1, "18mm");
    const std::string notUsed = std::string(kNotANumber) + kStillInUse + "18";
    QCOMPARE(shown, (std::vector<std::pair<Box, std::string>> {{Box::Text1, notUsed}}));

    window.SetText(Box::Text1, "1e200");
    QCOMPARE(window.Window().Click(), ModelResult::ComputeOverflow);
    QCOMPARE(window.Cue(Box::Text5), std::string(kTotalOutOfRange));
    window.SetText(Box::Text1, "18");
    QCOMPARE(window.Cue(Box::Text1), std::string());
    QCOMPARE(window.Window().Click(), ModelResult::Success);
    QCOMPARE(window.Cue(Box::Text5), std::string());
    QCOMPARE(shown.size(), std::size_t {5});
}

void TestForm8Events::overflowCallsOnlyAClicksTotalThePrevious_data()
{
    QTest::addColumn<bool>("pressedBefore"); // a Click showed 508.92 first
    QTest::addColumn<QString>("typed"); // then the user typed this over the result box
    QTest::addColumn<bool>("pressedAgain"); // and a Click showed 508.92 once more
    QTest::addColumn<bool>("previous"); // the overflow's reason says the box shows the last total
    QTest::newRow("a Click's total") << true << "" << false << true;
    QTest::newRow("nothing computed, nothing typed") << false << "" << false << false;
    QTest::newRow("nothing computed, 0 typed: no total") << false << "0" << false << false;
    QTest::newRow("another number typed over the total") << true << "1" << false << false;
    QTest::newRow("the total's own digits typed over it") << true << "508.92" << false << false;
    QTest::newRow("typed over, then a Click's total again") << true << "508.92" << true << true;
}

void TestForm8Events::overflowCallsOnlyAClicksTotalThePrevious()
{
    QFETCH(bool, pressedBefore);
    QFETCH(QString, typed);
    QFETCH(bool, pressedAgain);
    QFETCH(bool, previous);
    BarAreaModel model;
    FakeWindowTexts window(model);
    window.Window().Load();
    if (pressedBefore)
        window.Window().Click();
    if (!typed.isEmpty()) {
        while (!window.Text(Box::Text5).empty())
            window.Backspace(Box::Text5);
        window.Type(Box::Text5, typed.toStdString());
    }
    if (pressedAgain)
        QCOMPARE(window.Window().Click(), ModelResult::Success);
    window.SetText(Box::Text1, "1e200");
    QCOMPARE(window.Window().Click(), ModelResult::ComputeOverflow);
    QCOMPARE(window.Cue(Box::Text5),
        previous ? std::string(kTotalOutOfRange) + kShowingPrevious
                 : std::string(kTotalOutOfRange));
}

// Each box is named by one or two labels of the table, the button by its own caption; every
// name a control's labelledBy gives is a label's.
void TestForm8Events::labelsNameEachBoxAndTheButton()
{
    for (const Control &control : kControls) {
        const std::vector<const Control *> labels = LabelsOf(control);
        QCOMPARE(labels.size(),
            std::size_t(std::count(control.labelledBy,
                            control.labelledBy + std::strlen(control.labelledBy), ' ')
                + (*control.labelledBy ? 1 : 0)));
        for (const Control *label : labels)
            QCOMPARE(label->kind, Kind::Label);
        if (control.kind == Kind::TextBox)
            QVERIFY2(!labels.empty(), control.name);
        if (control.kind == Kind::Label)
            QCOMPARE(AccessibleName(control), std::string());
    }
}

// What a screen reader hears after a press: the total by the result box's name, or the reason
// alone where the press gave no total.
void TestForm8Events::aPressIsAnnouncedByTheResultBoxsName_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("heard");
    QTest::newRow("the start total") << ""
                                     << "508.92"
                                     << "最终钢筋面积 508.92";
    QTest::newRow("a wide total, whole") << ""
                                         << "23560778777.36"
                                         << "最终钢筋面积 23560778777.36";
    QTest::newRow("an overflow, the last total kept") << "结果超出数值范围，显示的是上一次的结果"
                                                      << "508.92"
                                                      << "结果超出数值范围，显示的是上一次的结果";
    QTest::newRow("an overflow before any total") << "结果超出数值范围"
                                                  << ""
                                                  << "结果超出数值范围";
}

void TestForm8Events::aPressIsAnnouncedByTheResultBoxsName()
{
    QFETCH(QString, cue);
    QFETCH(QString, total);
    QFETCH(QString, heard);
    QCOMPARE(
        QString::fromStdString(ClickAnnouncement(cue.toStdString(), total.toStdString())), heard);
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
    window.Window().Load();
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
