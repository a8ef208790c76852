/*
 * Tests the form's event procedures, Load, Change and Click, without a real window: each test
 * builds its own BarAreaModel and a FakeWindow over it, so no state passes from one test to the
 * next. Input goes in as edits, keystrokes or backspaces, a Change parses the box's text and
 * stores it in the model, and a Click computes the total and puts it in Text5. The tests then
 * compare the model's rows, the box texts, the reasons shown and the announcements. Most start
 * with Load, whose values give the total 508.92 that later checks build on. The last tests check
 * the tables of boxes, labels and spoken texts.
 */
#include "fake_window.h"

#include "events/accessible_names.h"
#include "events/reasons.h"
#include "events/result_box_rules.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// A window whose boxes keep no text, to show that Load's values reach the model only through the
// boxes' texts, read by their Change.
class TextlessWindow final : public WindowTexts
{
public:
    // Empty whatever SetText was given, so a Change that reads a box here finds no number to
    // store.
    std::string Text(Box) const override { return {}; }
    void SetText(Box, const std::string &) override { }
    void ShowStart(Box) override { }
    void ShowReason(Box, const std::string &) override { }
    void Announce(const std::string &) override { }
};

// What one Change left behind, recorded by the afterReason hook so that successive backspaces can
// be compared step by step.
struct Stored
{
    Box box;
    // True when the Change gave a non-empty reason, which is how a refusal shows at the window.
    bool refused;
    // Read from the model after the Change, so for a refused text it is the value kept from
    // before.
    double row1Diameter;
};

} // namespace

// Lets Box be a column type for QTest::addColumn and QFETCH. The macro has to stand at global
// scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Box)

class TestForm8Events : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of their declaration. A slot ending in _data is no
    // test of its own: it fills the rows for the slot of the same name without the suffix, which
    // then runs once per row.
    void loadStoresThroughChangeAlone();
    void loadStoresNothingByItself();
    void clickAfterLoadShowsStartTotal();
    void typingStoresEveryKeystroke();
    void backspacesStoreOneThenFail();
    void changeAfterClickKeepsOldTotal();
    void overflowingClickKeepsResultBox();
    void typingIntoResultBoxChangesNothing();
    void eachEventShowsItsReason();
    void overflowCallsOnlyAClicksTotalThePrevious_data();
    void overflowCallsOnlyAClicksTotalThePrevious();
    void changeSaysWhyATextIsRefused_data();
    void changeSaysWhyATextIsRefused();
    void replacedTextsShowTheirStart();
    void everyPressIsAnnounced();
    void theWindowsBoxes();
    void labelsNameEachBoxAndTheButton();
    void aPressIsAnnouncedByTheResultBoxsName_data();
    void aPressIsAnnouncedByTheResultBoxsName();
    void changeStoresEachBoxInItsValue_data();
    void changeStoresEachBoxInItsValue();
};

// The hook records the box of each Change as Load fills the form, which gives both the order of
// filling and proof that each start value was accepted.
void TestForm8Events::loadStoresThroughChangeAlone()
{
    BarAreaModel model;
    FakeWindow window(model);
    std::vector<Box> changed;
    window.afterReason = [&](Box box, const std::string &reason) {
        // QCOMPARE returns from the function it stands in, here the lambda alone. After a mismatch
        // the box is not recorded, and the test itself goes on to the comparison of the fill
        // order.
        QCOMPARE(reason, std::string());
        changed.push_back(box);
    };
    window.Events().Load();

    // Text5 is absent because it holds the result, not an input; Load leaves it empty.
    const std::vector<Box> fillOrder {
        Box("Text1"), Box("Text2"), Box("Text3"), Box("Text4"), Box("Text6"), Box("Text7")};
    QCOMPARE(changed, fillOrder);
    QCOMPARE(model.Row(1).Diameter, 18.0);
    QCOMPARE(model.Row(1).Count, std::int16_t {2});
    QCOMPARE(model.Row(2).Diameter, 20.0);
    QCOMPARE(model.Row(2).Count, std::int16_t {0});
    QCOMPARE(model.Row(3).Diameter, 22.0);
    QCOMPARE(model.Row(3).Count, std::int16_t {0});
    QCOMPARE(window.Text(Box("Text1")), std::string("18"));
    QCOMPARE(window.Text(Box("Text7")), std::string("0"));
    QCOMPARE(window.Text(Box("Text5")), std::string());
    // Still zero although row 1 holds 18 and 2: storing values computes nothing, only a Click
    // does.
    QCOMPARE(model.TotalArea(), 0.0);
}

void TestForm8Events::loadStoresNothingByItself()
{
    BarAreaModel model;
    TextlessWindow window;
    // The same Load that gives row 1 the values 18 and 2 in a FakeWindow leaves a new model's
    // zeros in place here.
    Form8Events(model, window).Load();
    QCOMPARE(model.Row(1).Diameter, 0.0);
    QCOMPARE(model.Row(3).Diameter, 0.0);
    QCOMPARE(model.Row(1).Count, std::int16_t {0});
}

// Only row 1 counts towards 508.92, since Load gives rows 2 and 3 a count of 0.
void TestForm8Events::clickAfterLoadShowsStartTotal()
{
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    QCOMPARE(window.Events().Click().result, ModelResult::Success);
    QCOMPARE(window.Text(Box("Text5")), std::string("508.92"));
}

void TestForm8Events::typingStoresEveryKeystroke()
{
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    // Two backspaces empty the box that Load filled with "18". The hook is set only afterwards, so
    // their Changes are not among the stored values.
    window.Backspace(Box("Text1"));
    window.Backspace(Box("Text1"));

    std::vector<double> stored;
    window.afterReason = [&](Box, const std::string &) { stored.push_back(model.Row(1).Diameter); };
    window.Type(Box("Text1"), "25");
    // The text is "2" after the first key and "25" after the second, and each is stored at once,
    // without waiting for the user to leave the box.
    QCOMPARE(stored, (std::vector<double> {2, 25}));
}

// "18" becomes "1", which is stored, and then an empty text, which is refused and leaves the 1 in
// the model.
void TestForm8Events::backspacesStoreOneThenFail()
{
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();

    std::vector<Stored> stored;
    window.afterReason = [&](Box box, const std::string &reason) {
        stored.push_back({box, !reason.empty(), model.Row(1).Diameter});
    };
    window.Backspace(Box("Text1"));
    window.Backspace(Box("Text1"));
    QCOMPARE(stored.size(), std::size_t {2});
    QCOMPARE(stored[0].refused, false);
    QCOMPARE(stored[0].row1Diameter, 1.0);
    QCOMPARE(stored[1].refused, true);
    QCOMPARE(stored[1].row1Diameter, 1.0);

    // The empty box is not zero: the total still uses diameter 1.
    window.Events().Click();
    QCOMPARE(window.Text(Box("Text5")), std::string("1.57"));
}

void TestForm8Events::changeAfterClickKeepsOldTotal()
{
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    window.Events().Click();
    // A Change updates the model but not the result box, so the old total stays in view until the
    // next press.
    window.Type(Box("Text4"), "3");
    QCOMPARE(model.Row(2).Count, std::int16_t {3});
    QCOMPARE(window.Text(Box("Text5")), std::string("508.92"));
    window.Events().Click();
    // Row 2, now diameter 20 and count 3, adds 942.45 to the 508.92 of row 1.
    QCOMPARE(window.Text(Box("Text5")), std::string("1451.37"));
}

void TestForm8Events::overflowingClickKeepsResultBox()
{
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    window.Events().Click();
    // 1e200 is a valid double and is stored; only its square, 1e400, goes beyond the range of a
    // double, so the overflow appears at the Click and not at the Change.
    window.Edit(Box("Text1"), "1e200");
    QCOMPARE(window.Events().Click().result, ModelResult::ComputeOverflow);
    QCOMPARE(window.Text(Box("Text5")), std::string("508.92"));
}

void TestForm8Events::typingIntoResultBoxChangesNothing()
{
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    // The result box has a Change too, but no row of the model belongs to it, so the next Click
    // computes from the start values and writes over the 99.
    window.Type(Box("Text5"), "99");
    QCOMPARE(model.Row(1).Diameter, 18.0);
    QCOMPARE(model.Row(2).Diameter, 20.0);
    QCOMPARE(model.Row(3).Diameter, 22.0);
    QCOMPARE(model.TotalArea(), 0.0);
    window.Events().Click();
    QCOMPARE(window.Text(Box("Text5")), std::string("508.92"));
}

// The reason of a Change is shown as the Change ends; the Click's reason, on the result box,
// after the Change of the total it shows.
void TestForm8Events::eachEventShowsItsReason()
{
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    std::vector<std::pair<Box, std::string>> shown;
    window.afterReason = [&](Box box, const std::string &reason) {
        shown.emplace_back(box, reason);
    };
    window.Edit(Box("Text1"), "18mm");
    // The reason is built from three parts: why the text was refused, the words saying that the
    // last valid value is still used, and that value, here the 18 from Load.
    const std::string notUsed = std::string(kNotANumber) + kStillInUse + "18";
    QCOMPARE(shown, (std::vector<std::pair<Box, std::string>> {{Box("Text1"), notUsed}}));

    window.Edit(Box("Text1"), "1e200");
    QCOMPARE(window.Events().Click().result, ModelResult::ComputeOverflow);
    // Without the kShowingPrevious part, because no Click has yet put a total into the box.
    QCOMPARE(window.Reason(Box("Text5")), std::string(kTotalOutOfRange));
    window.Edit(Box("Text1"), "18");
    // An accepted text clears the reason that an earlier one left on the same box.
    QCOMPARE(window.Reason(Box("Text1")), std::string());
    QCOMPARE(window.Events().Click().result, ModelResult::Success);
    QCOMPARE(window.Reason(Box("Text5")), std::string());
    // Three edits and two presses make five reasons in all; an event that reported twice would
    // raise the count.
    QCOMPARE(shown.size(), std::size_t {5});
}

// Each row sets up what the result box holds before an overflow. Only a total put there by a
// Click, and not typed over since, may be called the previous one.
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
    // The box reads the same as after the Click, yet the digits are the user's. Comparing texts
    // would not tell the two apart, so the origin of the text must be tracked.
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
    FakeWindow window(model);
    window.Events().Load();
    if (pressedBefore)
        window.Events().Click();
    // An empty typed column means that the user leaves the result box alone, not that it is
    // emptied.
    if (!typed.isEmpty()) {
        // Clears the old total key by key, so that the typed text stands alone in the box.
        while (!window.Text(Box("Text5")).empty())
            window.Backspace(Box("Text5"));
        window.Type(Box("Text5"), typed.toStdString());
    }
    if (pressedAgain)
        QCOMPARE(window.Events().Click().result, ModelResult::Success);
    window.Edit(Box("Text1"), "1e200");
    QCOMPARE(window.Events().Click().result, ModelResult::ComputeOverflow);
    QCOMPARE(window.Reason(Box("Text5")),
        previous ? std::string(kTotalOutOfRange) + kShowingPrevious
                 : std::string(kTotalOutOfRange));
}

// What a Change decided comes back from it, and the reason it shows follows from that.
void TestForm8Events::changeSaysWhyATextIsRefused_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("text");
    // Carried as an int, so that Refusal needs no metatype declaration as Box does.
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("reason");
    const auto refusal = [](Refusal why) { return static_cast<int>(why); };
    QTest::newRow("a diameter stored") << Box("Text1") << "25" << refusal(Refusal::None) << "";
    QTest::newRow("a unit after the number")
        << Box("Text1") << "18mm" << refusal(Refusal::NotANumber)
        << "不是有效的数字，计算仍使用上一个有效值 18";
    // 1e400 is beyond the range of a double and is refused by the Change itself, unlike 1e200,
    // which is stored and overflows only in the Click.
    QTest::newRow("a number too large to calculate with")
        << Box("Text3") << "1e400" << refusal(Refusal::BeyondCalculation)
        << "数值超出计算范围，计算仍使用上一个有效值 20";
    // Counts are 16-bit, so 32767 is the largest; 40000 is refused rather than wrapped, and the 2
    // from Load stays in use.
    QTest::newRow("a count beyond a whole number's range")
        << Box("Text2") << "40000" << refusal(Refusal::CountOutOfRange)
        << "根数应为 -32768 至 32767 之间的整数，计算仍使用上一个有效值 2";
    // A fraction is refused, not rounded, with the same reason as a count out of range.
    QTest::newRow("a count with a fraction")
        << Box("Text7") << "1.5" << refusal(Refusal::CountOutOfRange)
        << "根数应为 -32768 至 32767 之间的整数，计算仍使用上一个有效值 0";
    QTest::newRow("the result box feeds nothing")
        << Box("Text5") << "abc" << refusal(Refusal::None) << "";
}

void TestForm8Events::changeSaysWhyATextIsRefused()
{
    QFETCH(Box, box);
    QFETCH(QString, text);
    QFETCH(int, refusal);
    QFETCH(QString, reason);
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    window.Edit(box, text.toStdString());
    // Edit has already run a Change; this second one on the same text is called for its outcome. A
    // refusal leaves the last valid value alone, so the reason comes out the same both times.
    const ChangeOutcome outcome = window.Events().Change(box);
    QCOMPARE(static_cast<int>(outcome.refusal), refusal);
    QCOMPARE(QString::fromStdString(ReasonFor(outcome)), reason);
    QCOMPARE(QString::fromStdString(window.Reason(box)), reason);
}

// A text the procedures put into a box shows its start: a wide total scrolled to its end would
// read as a far smaller number.
void TestForm8Events::replacedTextsShowTheirStart()
{
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    QCOMPARE(window.StartsShown(),
        (std::vector<Box> {
            Box("Text1"), Box("Text2"), Box("Text3"), Box("Text4"), Box("Text6"), Box("Text7")}));
    window.Events().Click();
    window.Events().Click(); // the same total again
    // Six boxes filled by Load and one more for each of the two presses: an unchanged total is
    // still put in and scrolled to its start.
    QCOMPARE(window.StartsShown().size(), std::size_t {8});
    QCOMPARE(window.StartsShown().back(), Box("Text5"));
}

// Each press is announced, the same total a second time too; an overflow by its reason alone.
void TestForm8Events::everyPressIsAnnounced()
{
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    window.Events().Click();
    window.Events().Click();
    window.Edit(Box("Text1"), "1e200");
    window.Events().Click();
    // Three entries for three presses: neither Load nor the edit in between is announced.
    QCOMPARE(window.Announced(),
        (std::vector<std::string> {"最终钢筋面积 508.92", "最终钢筋面积 508.92",
            "结果超出数值范围，显示的是上一次的结果"}));
}

// The window's seven boxes, by their control names, the result box and the first focus among
// them; a label or an unknown name is no box.
void TestForm8Events::theWindowsBoxes()
{
    QCOMPARE(kBoxCount, std::size_t {7});
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        names.emplace_back(Box::At(i).Name());
        // Goes from index to name and back to the same Box, so no two entries can share a name
        // without one of them failing here.
        QCOMPARE(Box::Named(Box::At(i).Name()), std::optional<Box>(Box::At(i)));
    }
    // Sorted so that the check covers which boxes exist, not their order in the table.
    std::ranges::sort(names);
    QCOMPARE(names,
        (std::vector<std::string> {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"}));
    QCOMPARE(std::string(kResultBox.Name()), std::string("Text5"));
    QCOMPARE(std::string(kFirstFocus.Name()), std::string("Text1"));
    QVERIFY(!Box::Named("Label1"));
    QVERIFY(!Box::Named("Command1"));
    QVERIFY(!Box::Named("Text8"));
    QVERIFY(!Box::Named(""));
}

// Each box is named by one or two labels of the table, the button by its own caption; every
// name a control's labelledBy gives is a label's.
void TestForm8Events::labelsNameEachBoxAndTheButton()
{
    for (const Control &control : kControls) {
        const std::vector<const Control *> labels = LabelsOf(control);
        // labelledBy is a list of names separated by single spaces, so the expected number is the
        // spaces plus one, or 0 for an empty list. One space, for example, means two labels. A
        // name that LabelsOf did not find would leave its result short.
        QCOMPARE(labels.size(),
            std::size_t(std::count(control.labelledBy,
                            control.labelledBy + std::strlen(control.labelledBy), ' ')
                + (*control.labelledBy ? 1 : 0)));
        for (const Control *label : labels)
            QCOMPARE(label->kind, Kind::Label);
        if (control.kind == Kind::TextBox)
            QVERIFY2(!labels.empty(), control.name);
        // A label names other controls and has no accessible name of its own.
        if (control.kind == Kind::Label)
            QCOMPARE(AccessibleName(control), std::string());
    }
}

// What a screen reader hears after a press: the total by the result box's name, or the reason
// alone where the press gave no total.
void TestForm8Events::aPressIsAnnouncedByTheResultBoxsName_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("heard");
    QTest::newRow("the start total") << ""
                                     << "508.92"
                                     << "最终钢筋面积 508.92";
    QTest::newRow("a wide total, whole") << ""
                                         << "23560778777.36"
                                         << "最终钢筋面积 23560778777.36";
    // The kept total is passed in as well, but a non-empty reason replaces it in what is heard, so
    // that an old number is not taken for a new result.
    QTest::newRow("an overflow, the last total kept") << "结果超出数值范围，显示的是上一次的结果"
                                                      << "508.92"
                                                      << "结果超出数值范围，显示的是上一次的结果";
    QTest::newRow("an overflow before any total") << "结果超出数值范围"
                                                  << ""
                                                  << "结果超出数值范围";
}

void TestForm8Events::aPressIsAnnouncedByTheResultBoxsName()
{
    QFETCH(QString, reason);
    QFETCH(QString, total);
    QFETCH(QString, heard);
    QCOMPARE(QString::fromStdString(ClickAnnouncement(reason.toStdString(), total.toStdString())),
        heard);
}

// The box numbers skip Text5, the result box, so row 3 is fed by Text6 and Text7.
void TestForm8Events::changeStoresEachBoxInItsValue_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("isCount");
    QTest::newRow("Text1: row 1 diameter") << Box("Text1") << 1 << false;
    QTest::newRow("Text2: row 1 count") << Box("Text2") << 1 << true;
    QTest::newRow("Text3: row 2 diameter") << Box("Text3") << 2 << false;
    QTest::newRow("Text4: row 2 count") << Box("Text4") << 2 << true;
    QTest::newRow("Text6: row 3 diameter") << Box("Text6") << 3 << false;
    QTest::newRow("Text7: row 3 count") << Box("Text7") << 3 << true;
}

void TestForm8Events::changeStoresEachBoxInItsValue()
{
    QFETCH(Box, box);
    QFETCH(int, row);
    QFETCH(bool, isCount);
    BarAreaModel model;
    FakeWindow window(model);
    window.Events().Load();
    // A copy, taken after Load, against which the untouched values are compared.
    const BarAreaModel before = model;
    // 7 differs from each start value (18, 2, 20, 0, 22, 0), so a store into the wrong place
    // cannot go unnoticed.
    window.Edit(box, "7");

    // Checks all six values, not just the one edited: exactly one becomes 7 and the other five
    // keep what Load stored.
    for (int r = 1; r <= 3; ++r) {
        const bool countChanged = r == row && isCount;
        const bool diameterChanged = r == row && !isCount;
        QCOMPARE(model.Row(r).Count, countChanged ? std::int16_t {7} : before.Row(r).Count);
        QCOMPARE(model.Row(r).Diameter, diameterChanged ? 7.0 : before.Row(r).Diameter);
    }
    QCOMPARE(window.Text(Box("Text5")), std::string());
}

QTEST_APPLESS_MAIN(TestForm8Events)
#include "tst_form8_events.moc"
