// Selecting in the boxes: the press into the result box that selects its whole total, by
// either button, and double and triple clicks and drags as in any box.

#include "tests/drawn_text.h"
#include "tests/form8_fixture.h"
#include "tests/total_reading.h"

#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace {

// Where the cursor stands at a position of a box's text, in the box's own pixels; the box's
// cursor goes back to the start.
QPoint AtPosition(QLineEdit *box, int position)
{
    box->setCursorPosition(position);
    const int x = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    box->setCursorPosition(0);
    return {x, box->height() / 2};
}

// The middle of the character at index in a box.
QPoint MiddleOfCharacter(QLineEdit *box, int index)
{
    return (AtPosition(box, index) + AtPosition(box, index + 1)) / 2;
}

} // namespace

class TestForm8 : public Form8Fixture
{
    Q_OBJECT

private slots:
    void firstPressSelectsTheWholeTotal_data();
    void firstPressSelectsTheWholeTotal();
    void firstRightPressOffersTheWholeTotal();
    void everyPressSelectsTheWholeTotal_data();
    void everyPressSelectsTheWholeTotal();
    void firstPressKeepsTheWholeTotalThroughAShake_data();
    void firstPressKeepsTheWholeTotalThroughAShake();
    void doubleClickSelectsTheWholeNumber_data();
    void doubleClickSelectsTheWholeNumber();
    void tripleClickAndDragSelectAsBefore();
    void selectionStaysHighlightedInAnInactiveWindow_data();
    void selectionStaysHighlightedInAnInactiveWindow();
};

void TestForm8::firstPressSelectsTheWholeTotal_data()
{
    QTest::addColumn<bool>("reversed"); // the right-to-left layout of -reverse
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

// The press that brings the focus into the result box selects its whole text: the fitted form
// stays drawn, highlighted, and reads back from its pixels as the total; a copy takes the whole
// total. A second press puts the caret down as in any box, and the box, being edited, then draws
// as any box, the toolkit's layout of its whole text at the box's own size, which a wide total
// overruns: "23560778" of it would read a thousand times smaller, but for the sign of the cut at
// the edge it runs past, which moves with the caret. The fitted total, whole, has no such sign.
void TestForm8::firstPressSelectsTheWholeTotal()
{
    QFETCH(bool, reversed);
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    if (reversed)
        QApplication::setLayoutDirection(Qt::RightToLeft);
    QLineEdit *result = ShowTotalOf(QStringLiteral("99999"), QStringLiteral("3"), 0);
    const QString total = QStringLiteral("23560778777.36");
    QCOMPARE(result->text(), total);
    QVERIFY(!result->hasFocus());

    const QImage fitted = result->grab().toImage();
    const QPoint middle(result->width() / 2, result->height() / 2);
    QTest::mouseClick(result, Qt::LeftButton, {}, middle);
    QVERIFY(result->hasFocus());
    QCOMPARE(result->selectedText(), total);
    const QImage drawn = result->grab().toImage();
    QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), total);

    QTest::mouseClick(result, Qt::LeftButton, {}, middle);
    QVERIFY(result->hasFocus());
    QVERIFY(!result->hasSelectedText());
    QCOMPARE(result->text(), total);
    const QImage edited = result->grab().toImage();
    QTest::keyClick(result, Qt::Key_End);
    const QImage atEnd = result->grab().toImage();

    const QImage empty = DrawnEmpty(result);
    const QRect inside = InsideFrame(result);
    QCOMPARE(EdgesSigned(edited, empty, inside), QStringLiteral("right"));
    QCOMPARE(EdgesSigned(atEnd, empty, inside), QStringLiteral("left"));
    const InkColumns editedInk = FindInk(edited, empty, inside);
    QVERIFY2(editedInk.left <= inside.left() + 1 || editedInk.right >= inside.right() - 1,
        qPrintable(QStringLiteral("being edited, ink from x = %1 to %2, the inside from %3 to %4")
                       .arg(editedInk.left)
                       .arg(editedInk.right)
                       .arg(inside.left())
                       .arg(inside.right())));
    const QImage plain = Unhighlighted(drawn, result->palette(), QPalette::Active);
    const InkColumns ink = FindInk(plain, empty, inside);
    QVERIFY2(ink.right < inside.right() - 1 && ink.left > inside.left(),
        qPrintable(QStringLiteral("ink from x = %1 to %2, the inside from %3 to %4")
                       .arg(ink.left)
                       .arg(ink.right)
                       .arg(inside.left())
                       .arg(inside.right())));
    const QString read = ReadDrawnNumber(plain, empty, inside, result->font());
    QVERIFY2(ReadsAs(read.toStdString(), total.toDouble()),
        qPrintable(QStringLiteral("%1 is drawn as %2").arg(total, read)));
    result->clearFocus();
    QCOMPARE(EdgesSigned(fitted, DrawnEmpty(result), inside), QStringLiteral("none"));
}

// A right press is the other way into the result box to copy its total: the press that brings the
// focus opens the box's menu with the whole total selected, so the box still draws the fitted form
// while the menu is open and after it, and the menu's Copy takes the whole total.
void TestForm8::firstRightPressOffersTheWholeTotal()
{
    QLineEdit *result = ShowTotalOf(QStringLiteral("99999"), QStringLiteral("3"), 0);
    const QString total = QStringLiteral("23560778777.36");
    QVERIFY(!result->hasFocus());
    QGuiApplication::clipboard()->clear();

    // The menu runs a loop of its own inside the press: it is read and answered from there.
    QString selectedUnderMenu;
    QImage drawnUnderMenu;
    bool copyOffered = false;
    QTimer menuOpen;
    connect(&menuOpen, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuOpen.stop();
        selectedUnderMenu = result->selectedText();
        drawnUnderMenu = result->grab().toImage();
        const QString copy = QCoreApplication::translate("QLineEdit", "&Copy");
        for (QAction *action : menu->actions()) {
            if (action->text().startsWith(copy) && action->isEnabled()) {
                copyOffered = true;
                action->trigger();
            }
        }
        menu->close();
    });
    menuOpen.start(10);
    // Through the window, as the window system hands on a press: the window makes the menu's event.
    const QPoint middle(result->width() / 2, result->height() / 2);
    QTest::mouseClick(
        m_window->windowHandle(), Qt::RightButton, {}, result->mapTo(m_window.get(), middle));
    QTRY_VERIFY(!menuOpen.isActive());

    QCOMPARE(selectedUnderMenu, total);
    QVERIFY2(copyOffered, "the menu offers no Copy");
    QCOMPARE(QGuiApplication::clipboard()->text(), total);
    QTRY_VERIFY(result->hasFocus());
    QCOMPARE(result->selectedText(), total);
    const QImage empty = DrawnEmpty(result);
    const QRect inside = InsideFrame(result);
    const QImage plain = Unhighlighted(drawnUnderMenu, result->palette(), QPalette::Active);
    const QString read = ReadDrawnNumber(plain, empty, inside, result->font());
    QVERIFY2(ReadsAs(read.toStdString(), total.toDouble()),
        qPrintable(QStringLiteral("%1 is drawn as %2 under the menu").arg(total, read)));
}

// One entry into the result box: the button at a place across the box, given as a fraction of
// its width.
struct Entry
{
    Qt::MouseButton button;
    double at;
};
using Entries = std::vector<Entry>;

void TestForm8::everyPressSelectsTheWholeTotal_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::newRow("left presses across the box") << Entries {
        {Qt::LeftButton, 0.5}, {Qt::LeftButton, 0.2}, {Qt::LeftButton, 0.8}, {Qt::LeftButton, 0.1}};
    QTest::newRow("left and right presses in turn")
        << Entries {{Qt::RightButton, 0.4}, {Qt::LeftButton, 0.6}, {Qt::RightButton, 0.3},
               {Qt::LeftButton, 0.7}, {Qt::LeftButton, 0.3}};
}

// Each time the button gives a total and the user presses into the result box again, the press
// selects the whole total, as the first one did: the box draws what Tab leaves it drawing.
void TestForm8::everyPressSelectsTheWholeTotal()
{
    QFETCH(Entries, entries);
    QLineEdit *result = ShowTotalOf(QStringLiteral("99999"), QStringLiteral("3"), 0);
    const QString total = QStringLiteral("23560778777.36");
    QCOMPARE(result->text(), total);
    Box("Text4")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Box("Text4"), Qt::Key_Tab);
    QVERIFY(result->hasFocus());
    QCOMPARE(result->selectedText(), total);
    const QImage tabbed = result->grab().toImage();

    // A right press opens the box's menu, which runs a loop of its own: it is closed from there.
    QTimer closeMenu;
    connect(&closeMenu, &QTimer::timeout, this, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    });
    for (const Entry &entry : entries) {
        const QString which = QStringLiteral("%1 press at %2 of the box")
                                  .arg(entry.button == Qt::LeftButton ? "left" : "right")
                                  .arg(entry.at);
        QTest::mouseClick(Button(), Qt::LeftButton);
        QVERIFY(!result->hasFocus());
        const QPoint at(qRound(result->width() * entry.at), result->height() / 2);
        closeMenu.start(10);
        // Through the window, as the window system hands on a press: the focus comes with it.
        QTest::mouseClick(
            m_window->windowHandle(), entry.button, {}, result->mapTo(m_window.get(), at));
        QTRY_VERIFY2(!QApplication::activePopupWidget(), qPrintable(which));
        closeMenu.stop();
        QTRY_VERIFY2(result->hasFocus(), qPrintable(which));
        QVERIFY2(result->selectedText() == total, qPrintable(which));
        QVERIFY2(result->grab().toImage() == tabbed,
            qPrintable(which + QStringLiteral(" does not draw what Tab does")));
    }
}

void TestForm8::firstPressKeepsTheWholeTotalThroughAShake_data()
{
    QTest::addColumn<bool>("drag"); // else a shake of the hand within a click
    QTest::newRow("a shake of two pixels") << false;
    QTest::newRow("a drag") << true;
}

// A hand that clicks moves the mouse a pixel or two between press and release. That shake keeps
// the whole total that the press selected: a copy takes the whole total, not its first digits
// up to where the mouse stopped. Only a move as far as a drag selects part of it, as in any box.
void TestForm8::firstPressKeepsTheWholeTotalThroughAShake()
{
    QFETCH(bool, drag);
    QLineEdit *result = ShowTotalOf(QStringLiteral("99999"), QStringLiteral("3"), 0);
    const QString total = QStringLiteral("23560778777.36");
    QVERIFY(!result->hasFocus());
    const QPoint pressed =
        result->mapTo(m_window.get(), QPoint(result->width() / 2, result->height() / 2));
    const QPoint moved = drag ? QPoint(QApplication::startDragDistance() + 2, 0) : QPoint(2, 1);
    QWindow *window = m_window->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, pressed);
    QTest::mouseMove(window, pressed + QPoint(1, 0));
    QTest::mouseMove(window, pressed + moved);
    QTest::mouseRelease(window, Qt::LeftButton, {}, pressed + moved);
    QVERIFY(result->hasFocus());
    if (drag) {
        QVERIFY(result->hasSelectedText());
        QVERIFY(result->selectedText() != total);
        return;
    }
    QCOMPARE(result->selectedText(), total);
    QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), total);
}

void TestForm8::doubleClickSelectsTheWholeNumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("character"); // the one double-clicked
    QTest::addColumn<QString>("whole");
    QTest::addColumn<bool>("shaken"); // the mouse moves two pixels before the second release
    QTest::newRow("total -508.92, on its sign") << "Text5" << 0 << "-508.92" << false;
    QTest::newRow("total -508.92, on its point") << "Text5" << 4 << "-508.92" << false;
    QTest::newRow("total -508.92, on its last digit") << "Text5" << 6 << "-508.92" << false;
    QTest::newRow("diameter 18.5, on its first digit") << "Text1" << 0 << "18.5" << false;
    QTest::newRow("diameter 18.5, on its point") << "Text1" << 2 << "18.5" << false;
    QTest::newRow("diameter 18.5, on its last digit") << "Text1" << 3 << "18.5" << false;
    QTest::newRow("total -508.92, on its sign, shaken") << "Text5" << 0 << "-508.92" << true;
    QTest::newRow("diameter 18.5, on its first digit, shaken") << "Text1" << 0 << "18.5" << true;
}

void TestForm8::doubleClickSelectsTheWholeNumber()
{
    QFETCH(QString, box);
    QFETCH(int, character);
    QFETCH(QString, whole);
    QFETCH(bool, shaken);
    Box("Text1")->setText("18.5");
    if (box == "Text5") {
        Box("Text1")->setText("18");
        Box("Text2")->setText("-2");
        QTest::mouseClick(Button(), Qt::LeftButton);
    }
    QLineEdit *edit = Box(qPrintable(box));
    QCOMPARE(edit->text(), whole);

    const QPoint point = MiddleOfCharacter(edit, character);
    if (shaken) {
        // The second press of a double-click, then its double-click, as the toolkit hands them on.
        QTest::mouseClick(edit, Qt::LeftButton, {}, point);
        QTest::mousePress(edit, Qt::LeftButton, {}, point);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, point, edit->mapToGlobal(point),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &doubleClick);
        QTest::mouseMove(edit, point + QPoint(2, 1));
        QTest::mouseRelease(edit, Qt::LeftButton, {}, point + QPoint(2, 1));
    } else {
        QTest::mouseDClick(edit, Qt::LeftButton, {}, point);
    }
    QCOMPARE(edit->selectedText(), whole);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), whole);
    // Typing replaces the whole number.
    QTest::keyClicks(edit, "25");
    QCOMPARE(edit->text(), QStringLiteral("25"));
}

void TestForm8::tripleClickAndDragSelectAsBefore()
{
    Box("Text1")->setText("18");
    Box("Text2")->setText("-2");
    QTest::mouseClick(Button(), Qt::LeftButton);
    QLineEdit *result = Box("Text5");
    QCOMPARE(result->text(), QStringLiteral("-508.92"));

    // A triple-click selects the whole text; its third click does not put the cursor down.
    const QPoint point = MiddleOfCharacter(result, 2);
    QTest::mouseDClick(result, Qt::LeftButton, {}, point);
    QTest::mouseClick(result, Qt::LeftButton, {}, point);
    QCOMPARE(result->selectedText(), QStringLiteral("-508.92"));

    // A click puts the cursor down; a drag from the sign to the point selects what it passes.
    QTest::mouseClick(result, Qt::LeftButton, {}, MiddleOfCharacter(result, 6));
    QVERIFY(!result->hasSelectedText());
    // Measured first: measuring moves the cursor.
    const QPoint sign = result->mapTo(m_window.get(), MiddleOfCharacter(result, 0) - QPoint(2, 0));
    const QPoint five = result->mapTo(m_window.get(), MiddleOfCharacter(result, 1));
    const QPoint decimalPoint = result->mapTo(m_window.get(), AtPosition(result, 4));
    QWindow *window = m_window->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, sign);
    QTest::mouseMove(window, five);
    QTest::mouseMove(window, decimalPoint);
    QTest::mouseRelease(window, Qt::LeftButton, {}, decimalPoint);
    QCOMPARE(result->selectedText(), QStringLiteral("-508"));

    QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(result->selectedText(), QStringLiteral("-508.92"));
}

void TestForm8::selectionStaysHighlightedInAnInactiveWindow_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("total");
    QTest::newRow("a total that fits") << "18"
                                       << "763.38";
    QTest::newRow("a total drawn fitted") << "99999"
                                          << "23560778777.36";
}

// Another window takes the focus: the box keeps its selection, and shows it, as any line edit.
void TestForm8::selectionStaysHighlightedInAnInactiveWindow()
{
    QFETCH(QString, diameter);
    QFETCH(QString, total);
    QLineEdit *result = ShowTotalOf(diameter, QStringLiteral("3"), 0);
    QCOMPARE(result->text(), total);
    QTest::mouseDClick(result, Qt::LeftButton, {}, QPoint(10, result->height() / 2));

    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!m_window->isActiveWindow());
    QCOMPARE(result->selectedText(), result->text());

    const QColor highlight = result->palette().color(QPalette::Inactive, QPalette::Highlight);
    const QImage drawn = result->grab().toImage();
    int highlighted = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            highlighted += drawn.pixelColor(x, y) == highlight;
    QVERIFY2(highlighted > drawn.width() * drawn.height() / 10,
        qPrintable(QStringLiteral("%1 pixels of the highlight").arg(highlighted)));
}

int main(int argc, char *argv[])
{
    return RunWindowTest<TestForm8>(argc, argv);
}

#include "tst_form8_selection.moc"
