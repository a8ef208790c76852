#include "app/toolkit_translation.h"
#include "events/reasons.h"
#include "tests/drawn_text.h"
#include "tests/form8_as_designed.h"
#include "tests/total_reading.h"
#include "window/form8.h"
#include "window/pixel_geometry.h"
#include "window/result_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The inside of a box's frame, where the toolkit lays out and clips its text.
QRect InsideFrame(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    return box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
}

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

// Whether a box, drawn, shows the sign of a cut at one edge of the inside of its frame: a small
// triangle about the middle of the line, pointing past the edge, with nothing else about it. From
// the edge inward: a bare column; four columns whose ink is one run each about the middle, each
// as tall as the one before or taller (the first may be too thin to show), the last five pixels
// at least; a bare column again.
bool ShowsCutSign(const QImage &drawn, const QImage &empty, const QRect &inside, bool leftEdge)
{
    const auto inkRows = [&](int fromEdge) {
        const int x = leftEdge ? inside.left() + fromEdge : inside.right() - fromEdge;
        std::vector<int> rows;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (Contrast(drawn.pixel(x, y), empty.pixel(x, y)) >= 1.5)
                rows.push_back(y);
        return rows;
    };
    if (!inkRows(0).empty() || !inkRows(5).empty())
        return false;
    const double middle = inside.top() + inside.height() / 2.0;
    int tallest = 0;
    for (int fromEdge = 1; fromEdge <= 4; ++fromEdge) {
        const std::vector<int> rows = inkRows(fromEdge);
        if (rows.empty() && fromEdge == 1)
            continue;
        if (rows.empty())
            return false;
        const int run = rows.back() - rows.front() + 1;
        const double centre = (rows.front() + rows.back() + 1) / 2.0;
        if (run != int(rows.size()) || std::abs(centre - middle) > 1.5 || run < tallest)
            return false;
        tallest = run;
    }
    return tallest >= 5;
}

// Which edges of a box, drawn, show the sign of a cut: "left", "right", "both" or "none".
QString EdgesSigned(const QImage &drawn, const QImage &empty, const QRect &inside)
{
    const bool left = ShowsCutSign(drawn, empty, inside, true);
    const bool right = ShowsCutSign(drawn, empty, inside, false);
    return left && right ? QStringLiteral("both")
        : left           ? QStringLiteral("left")
        : right          ? QStringLiteral("right")
                         : QStringLiteral("none");
}

// Sends a box what an input method sends as the user composes: the text being composed, with the
// input method's cursor at its end, and what it commits.
void Compose(QLineEdit *box, const QString &preedit, const QString &commit = {})
{
    const QList<QInputMethodEvent::Attribute> cursor {
        {QInputMethodEvent::Cursor, int(preedit.size()), 1, {}}};
    QInputMethodEvent event(preedit, cursor);
    if (!commit.isEmpty())
        event.setCommitString(commit);
    QApplication::sendEvent(box, &event);
}

// A dark desktop theme, as Adwaita-dark gives it through the GTK platform theme.
QPalette DarkPalette()
{
    QPalette dark(QColor(53, 53, 53), QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(36, 36, 36));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text,
             QPalette::ButtonText, QPalette::ToolTipText, QPalette::BrightText})
        dark.setColor(role, QColor(238, 238, 236));
    return dark;
}

// A style that paints buttons in a dark face of its own, whatever the palette says, and gives
// them light captions in its own palette: as Adwaita-Dark does.
class OwnDarkFaceStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element == PE_PanelButtonCommand)
            painter->fillRect(option->rect, kFace);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    QPalette standardPalette() const override
    {
        QPalette own(kFace);
        own.setColor(QPalette::ButtonText, QColor(238, 238, 236));
        return own;
    }

    static constexpr QRgb kFace = qRgb(56, 56, 56);
};

} // namespace

class TestForm8 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsFilledWithFocusOnText1();
    void typingAtStartReplacesTheStartValue_data();
    void typingAtStartReplacesTheStartValue();
    void everyKeystrokeIsStored();
    void buttonShowsTotal();
    void enterAndEscapeDoNotPressButton_data();
    void enterAndEscapeDoNotPressButton();
    void tabCycle_data();
    void tabCycle();
    void controlsStandWhereTheControlTablePutsThem_data();
    void controlsStandWhereTheControlTablePutsThem();
    void boxCoversLabelBeneath();
    void resizingMovesNothing_data();
    void resizingMovesNothing();
    void windowHasNoMaximizeButton();
    void boxesHaveNoLengthLimit();
    void captionsAreReadable();
    void buttonCaptionReadsOnTheFaceItsStyleDraws_data();
    void buttonCaptionReadsOnTheFaceItsStyleDraws();
    void badInputIsMarked_data();
    void badInputIsMarked();
    void markWaitsForTheComposition_data();
    void markWaitsForTheComposition();
    void overflowIsMarkedOnResult_data();
    void overflowIsMarkedOnResult();
    void markReadsUnderAnyPalette_data();
    void markReadsUnderAnyPalette();
    void wideTotalShowsItsStart_data();
    void wideTotalShowsItsStart();
    void leftBoxShowsItsNumbersStart_data();
    void leftBoxShowsItsNumbersStart();
    void cutNumberShowsItsCut_data();
    void cutNumberShowsItsCut();
    void compositionShowsItsCut();
    void wideTotalIsNeverDrawnCut_data();
    void wideTotalIsNeverDrawnCut();
    void fittedTotalReadsAsTheTotal_data();
    void fittedTotalReadsAsTheTotal();
    void fittedTotalIsTheLargestThatFits_data();
    void fittedTotalIsTheLargestThatFits();
    void fittedTotalTakesTheCursorsPixel_data();
    void fittedTotalTakesTheCursorsPixel();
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
    void controlsStandOutFromThePicture_data();
    void controlsStandOutFromThePicture();
    void toolkitTextsFollowTheLanguage_data();
    void toolkitTextsFollowTheLanguage();
    void accessibleNames_data();
    void accessibleNames();
    void windowIsAnnouncedAsWindow();

private:
    // Row 1 alone, the button pressed: the result box, in the given point size (0 keeps the
    // toolkit's).
    QLineEdit *ShowTotalOf(const QString &diameter, const QString &count, int pointSize);

    template<typename T>
    T *Find(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QString::fromUtf8(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QLineEdit *Box(const char *name) const { return Find<QLineEdit>(name); }
    QPushButton *Button() const { return Find<QPushButton>("Command1"); }

    std::unique_ptr<Form8> m_window;
};

QLineEdit *TestForm8::ShowTotalOf(const QString &diameter, const QString &count, int pointSize)
{
    QLineEdit *result = Box("Text5");
    if (pointSize) {
        QFont font = result->font();
        font.setPointSize(pointSize);
        result->setFont(font);
    }
    Box("Text1")->setText(diameter);
    Box("Text2")->setText(count);
    QTest::mouseClick(Button(), Qt::LeftButton);
    return result;
}

void TestForm8::init()
{
    m_window = std::make_unique<Form8>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestForm8::cleanup()
{
    m_window.reset();
}

void TestForm8::startsFilledWithFocusOnText1()
{
    const char *names[] = {"Text1", "Text2", "Text3", "Text4", "Text6", "Text7", "Text5"};
    const char *texts[] = {"18", "2", "20", "0", "22", "0", ""};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(Box(names[i])->text(), QString::fromUtf8(texts[i]));
    QCOMPARE(QApplication::focusWidget(), Box("Text1"));
    QCOMPARE(m_window->Model().Row(1).Diameter, 18.0);
    QCOMPARE(m_window->Model().Row(3).Diameter, 22.0);
}

void TestForm8::typingAtStartReplacesTheStartValue_data()
{
    QTest::addColumn<bool>("clickAtEnd"); // a click at the end of Text1 before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("typed at once: 25 replaces 18") << false << "25"
                                                   << "25";
    QTest::newRow("a click at its end puts the cursor there: 185") << true << "5"
                                                                   << "185";
}

void TestForm8::typingAtStartReplacesTheStartValue()
{
    QFETCH(bool, clickAtEnd);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit *text1 = Box("Text1");
    QCOMPARE(QApplication::focusWidget(), text1);
    if (clickAtEnd) {
        QTest::mouseClick(
            text1, Qt::LeftButton, {}, QPoint(text1->width() - 8, text1->height() / 2));
        QVERIFY(!text1->hasSelectedText());
    }
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(text1->text(), shown);
    QCOMPARE(m_window->Model().Row(1).Diameter, shown.toDouble());
}

void TestForm8::everyKeystrokeIsStored()
{
    QLineEdit *text3 = Box("Text3");
    text3->setFocus();
    QTest::keyClick(text3, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text3, Qt::Key_Backspace);
    QCOMPARE(text3->text(), QString());
    QCOMPARE(m_window->Model().Row(2).Diameter, 20.0); // the empty text is not a number
    QTest::keyClick(text3, Qt::Key_2);
    QCOMPARE(m_window->Model().Row(2).Diameter, 2.0);
    QTest::keyClick(text3, Qt::Key_5);
    QCOMPARE(m_window->Model().Row(2).Diameter, 25.0);

    QLineEdit *text4 = Box("Text4");
    QTest::keyClick(text4, Qt::Key_End);
    QTest::keyClick(text4, Qt::Key_3); // "03"
    QCOMPARE(m_window->Model().Row(2).Count, std::int16_t {3});
    QCOMPARE(Box("Text5")->text(), QString()); // nothing is computed by typing
}

void TestForm8::buttonShowsTotal()
{
    QTest::mouseClick(Button(), Qt::LeftButton);
    QCOMPARE(Box("Text5")->text(), QStringLiteral("508.92"));

    QTest::keyClick(Box("Text4"), Qt::Key_End);
    QTest::keyClicks(Box("Text4"), "3"); // "03": 3 bars of 20
    QCOMPARE(Box("Text5")->text(), QStringLiteral("508.92"));
    Button()->setFocus();
    QTest::keyClick(Button(), Qt::Key_Space);
    QCOMPARE(Box("Text5")->text(), QStringLiteral("1451.37"));

    // Enter on the focused button presses it, as Space does.
    QTest::keyClick(Box("Text6"), Qt::Key_End);
    QTest::keyClicks(Box("Text6"), "0"); // "220"
    QTest::keyClick(Box("Text7"), Qt::Key_End);
    QTest::keyClicks(Box("Text7"), "1"); // "01"
    QTest::keyClick(Button(), Qt::Key_Return);
    QCOMPARE(Box("Text5")->text(), QStringLiteral("39463.52"));
}

void TestForm8::enterAndEscapeDoNotPressButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestForm8::enterAndEscapeDoNotPressButton()
{
    QFETCH(int, key);
    QSignalSpy clicked(Button(), &QPushButton::clicked);
    for (const char *name : {"Text1", "Text2", "Text5"})
        QTest::keyClick(Box(name), Qt::Key(key));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(Box("Text5")->text(), QString());
    QVERIFY(m_window->isVisible());
}

void TestForm8::tabCycle_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("order");
    const QStringList forwards {
        "Text2", "Command1", "Text3", "Text4", "Text5", "Text6", "Text7", "Text1", "Text2"};
    QStringList backwards {
        "Text7", "Text6", "Text5", "Text4", "Text3", "Command1", "Text2", "Text1", "Text7"};
    QTest::newRow("Tab") << false << forwards;
    QTest::newRow("Shift+Tab") << true << backwards;
}

void TestForm8::tabCycle()
{
    QFETCH(bool, backwards);
    QFETCH(QStringList, order);
    QCOMPARE(QApplication::focusWidget(), Box("Text1"));
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
            backwards ? Qt::ShiftModifier : Qt::NoModifier);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
}

void TestForm8::controlsStandWhereTheControlTablePutsThem_data()
{
    // In pixels at 96 dpi, worked out by hand from the control table's twips: 15 twips a pixel.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rectangle");
    QTest::newRow("first row's caption") << "Label5" << QRect(56, 16, 145, 25);
    QTest::newRow("row 1 diameter") << "Text1" << QRect(96, 56, 65, 25);
    QTest::newRow("row 2 count's short caption") << "Label8" << QRect(176, 96, 81, 25);
    QTest::newRow("row 2 count") << "Text4" << QRect(264, 96, 65, 25);
    QTest::newRow("row 3 count") << "Text7" << QRect(96, 216, 65, 25);
    QTest::newRow("button, 500 twips rounded down") << "Command1" << QRect(224, 272, 81, 33);
    QTest::newRow("total") << "Text5" << QRect(128, 280, 65, 25);
}

void TestForm8::controlsStandWhereTheControlTablePutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, rectangle);
    QWidget *widget = Find<QWidget>(qPrintable(name));
    QCOMPARE(widget->geometry(), rectangle);
    // What the user sees at the middle of a box or the button is that control.
    if (!qobject_cast<QLabel *>(widget))
        QCOMPARE(m_window->childAt(rectangle.center()), widget);
    QCOMPARE(m_window->size(), QSize(356, 333));
}

void TestForm8::boxCoversLabelBeneath()
{
    // Label7's rectangle reaches under Text3, Label3's under Text5.
    const QPoint underText3 = Box("Text3")->geometry().topLeft() + QPoint(5, 5);
    QVERIFY(Find<QLabel>("Label7")->geometry().contains(underText3));
    QCOMPARE(m_window->childAt(underText3), Box("Text3"));
    const QPoint underText5 = Box("Text5")->geometry().topLeft() + QPoint(5, 5);
    QVERIFY(Find<QLabel>("Label3")->geometry().contains(underText5));
    QCOMPARE(m_window->childAt(underText5), Box("Text5"));
    for (const char *label : {"Label1", "Label5", "Label3"})
        QCOMPARE(Find<QLabel>(label)->focusPolicy(), Qt::NoFocus);
}

void TestForm8::resizingMovesNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider and taller") << QSize(800, 600);
    // The result box's right half and its lower edge lie beyond the window's.
    QTest::newRow("narrower and lower") << QSize(160, 292);
}

// The controls keep their place and size whatever the window's, and the wide total stays drawn
// fitted to the box itself: where the window's edge cuts the box, the part still seen is the
// box's part as before.
void TestForm8::resizingMovesNothing()
{
    QFETCH(QSize, size);
    QLineEdit *result = ShowTotalOf(QStringLiteral("99999"), QStringLiteral("3"), 0);
    QCOMPARE(result->text(), QStringLiteral("23560778777.36"));
    const QImage drawn = result->grab().toImage();
    const QImage windowBefore = m_window->grab().toImage();
    std::vector<QRect> before;
    for (const Control &control : kControls)
        before.push_back(Find<QWidget>(control.name)->geometry());
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    std::size_t i = 0;
    for (const Control &control : kControls)
        QCOMPARE(Find<QWidget>(control.name)->geometry(), before[i++]);

    QCOMPARE(result->grab().toImage(), drawn);
    const QImage window = m_window->grab().toImage();
    const qreal ratio = window.devicePixelRatio();
    const auto pixels = [ratio](const QRect &r) {
        return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    const QRect seen = result->geometry() & m_window->rect();
    QVERIFY(!seen.isEmpty());
    QCOMPARE(window.copy(pixels(seen)), windowBefore.copy(pixels(seen)));
    // The total whole inside the box's frame, not cut at the box's own edge.
    const QRect inside = InsideFrame(result);
    const InkColumns ink = FindInk(drawn, DrawnEmpty(result), inside);
    QVERIFY2(ink.left > inside.left() && ink.right < inside.right() - 1,
        qPrintable(QStringLiteral("ink from x = %1 to %2, the inside from %3 to %4")
                       .arg(ink.left)
                       .arg(ink.right)
                       .arg(inside.left())
                       .arg(inside.right())));
}

void TestForm8::windowHasNoMaximizeButton()
{
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Quillomet"));
    QVERIFY(!m_window->windowIcon().isNull());
}

void TestForm8::boxesHaveNoLengthLimit()
{
    // Qt's own default would cut a text at 32767 characters.
    const QString digits(100000, u'1');
    Box("Text5")->setText(digits);
    QCOMPARE(Box("Text5")->text(), digits);
    Box("Text2")->setText(QString(50000, u'0') + u'7');
    QCOMPARE(m_window->Model().Row(1).Count, std::int16_t {7});
}

// Each caption is drawn in its colour, and stands out from the picture behind it.
void TestForm8::captionsAreReadable()
{
    const QImage withCaptions = m_window->grab().toImage();
    for (const Control &control : kControls)
        if (control.kind == Kind::Label)
            Find<QLabel>(control.name)->hide();
    const QImage background = m_window->grab().toImage();
    QCOMPARE(withCaptions.size(), background.size());
    QCOMPARE(withCaptions.devicePixelRatio(), 1.0);

    for (const Control &control : kControls) {
        if (control.kind != Kind::Label)
            continue;
        QLabel *label = Find<QLabel>(control.name);
        // In the colour the design gives it, not the table's.
        const QRgb colour = DesignedControlNamed(QString::fromUtf8(control.name)).colour.rgb();
        const QRect text = QFontMetrics(label->font())
                               .boundingRect(label->text())
                               .translated(label->geometry().topLeft())
                               .translated(0, QFontMetrics(label->font()).ascent())
                               .intersected(label->geometry());
        QVERIFY(!text.isEmpty());
        int inColour = 0;
        double worst = 21;
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                if ((withCaptions.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                    ++inColour;
                worst = std::min(worst, Contrast(colour, background.pixel(x, y)));
            }
        }
        QVERIFY2(inColour > 20, control.name);
        QVERIFY2(worst >= 4.5,
            qPrintable(QStringLiteral("%1: contrast %2").arg(control.name).arg(worst)));
    }
}

void TestForm8::buttonCaptionReadsOnTheFaceItsStyleDraws_data()
{
    QTest::addColumn<bool>("ownFace"); // the style paints a face of its own
    QTest::newRow("the toolkit's style, the window's light face") << false;
    QTest::newRow("a style with a dark face of its own") << true;
}

// Some styles paint the button's face in colours of their own, whatever the palette says, but
// its caption in the palette's: the window's dark caption on Adwaita-Dark's dark face read at
// 1.8:1. The caption, read back from the pixels, stands out from the face the style drew.
void TestForm8::buttonCaptionReadsOnTheFaceItsStyleDraws()
{
    QFETCH(bool, ownFace);
    QPushButton *button = Button();
    if (ownFace) {
        auto *style = new OwnDarkFaceStyle;
        style->setParent(button);
        button->setStyle(style);
    }
    const QImage drawn = button->grab().toImage();
    const QRgb face = drawn.pixel(drawn.width() / 2, 4);
    if (ownFace)
        QCOMPARE(face, OwnDarkFaceStyle::kFace);
    const QRect caption =
        QFontMetrics(button->font())
            .boundingRect(button->text())
            .translated(drawn.rect().center())
            .translated(-QFontMetrics(button->font()).boundingRect(button->text()).center());
    double best = 1;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            best = std::max(best, Contrast(drawn.pixel(x, y), face));
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("the caption reads at %1:1").arg(best)));
}

void TestForm8::badInputIsMarked_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const QString inUse = QString::fromUtf8(kStillInUse) + QStringLiteral("%1");
    const QString diameter = QString::fromUtf8(kNotANumber) + inUse;
    const QString count = QString::fromUtf8(kCountOutOfRange) + inUse;
    QTest::newRow("empty diameter") << "Text1"
                                    << "" << diameter.arg(18);
    QTest::newRow("diameter with a unit") << "Text3"
                                          << "20mm" << diameter.arg(20);
    QTest::newRow("empty count") << "Text2"
                                 << "" << count.arg(2);
    QTest::newRow("fraction of a bar") << "Text7"
                                       << "0.5" << count.arg(0);
    QTest::newRow("count out of range") << "Text4"
                                        << "40000" << count.arg(0);
    const QString beyond = QString::fromUtf8(kBeyondCalculation) + inUse;
    QTest::newRow("diameter beyond the float range") << "Text1"
                                                     << "1e400" << beyond.arg(18);
    QTest::newRow("negative, full-width, beyond the range") << "Text6"
                                                            << "－１e400" << beyond.arg(22);
}

void TestForm8::badInputIsMarked()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QLineEdit *edit = Box(qPrintable(box));
    const QString good = edit->text();
    const QColor normal = edit->palette().color(QPalette::Base);

    edit->setText(text);
    QCOMPARE(edit->toolTip(), reason);
    QCOMPARE(edit->accessibleDescription(), reason);
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 224, 224));
    // Beside the text, where the user sees the box's background.
    const QPoint besideText(edit->geometry().right() - 6, edit->geometry().center().y());
    QCOMPARE(m_window->grab().toImage().pixelColor(besideText), QColor(255, 224, 224));

    edit->setText(good + "0");
    QCOMPARE(edit->toolTip(), QString());
    QCOMPARE(edit->accessibleDescription(), QString());
    QCOMPARE(edit->palette().color(QPalette::Base), normal);
}

void TestForm8::markWaitsForTheComposition_data()
{
    QTest::addColumn<QString>("start"); // in Text1
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QStringList>("composed"); // each step of the composition
    QTest::addColumn<QString>("committed"); // empty: given up; "Tab": left with the focus
    QTest::addColumn<QString>("midText");
    QTest::addColumn<double>("midDiameter");
    QTest::addColumn<QString>("midReason");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<double>("endDiameter");
    QTest::addColumn<QString>("endReason");
    const QString notANumber = QString::fromUtf8(kNotANumber) + QString::fromUtf8(kStillInUse);
    QTest::newRow("ni over the selected 18, committed as a Chinese character: marked then")
        << "18" << 0 << 2 << QStringList {"n", "ni"} << "你"
        << "" << 18.0 << ""
        << "你" << 18.0 << notANumber + "18";
    QTest::newRow("a full-width number composed over the selected 18: never marked")
        << "18" << 0 << 2 << QStringList {"１", "１８"} << "１８"
        << "" << 18.0 << ""
        << "１８" << 18.0 << "";
    QTest::newRow("ni over the selected 18, given up: marked then, the box empty")
        << "18" << 0 << 2 << QStringList {"n", "ni"} << ""
        << "" << 18.0 << ""
        << "" << 18.0 << notANumber + "18";
    QTest::newRow("ni over the selected 18, the focus gone on: marked then")
        << "18" << 0 << 2 << QStringList {"n", "ni"} << "Tab"
        << "" << 18.0 << ""
        << "" << 18.0 << notANumber + "18";
    QTest::newRow("over the x of 2x: 2 stored at once, the mark kept until ５ is committed")
        << "2x" << 1 << 1 << QStringList {"w", "wu"} << "５"
        << "2" << 2.0 << notANumber + "18"
        << "2５" << 25.0 << "";
}

// An input method's composition changes the box's text before the user has typed anything: its
// first step takes the selected number away. Each change of the text runs the box's Change, which
// stores what converts; the mark and its reason wait until the composition ends, and then show
// for the text as it stands, drawn and said.
void TestForm8::markWaitsForTheComposition()
{
    QFETCH(QString, start);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QStringList, composed);
    QFETCH(QString, committed);
    QFETCH(QString, midText);
    QFETCH(double, midDiameter);
    QFETCH(QString, midReason);
    QFETCH(QString, endText);
    QFETCH(double, endDiameter);
    QFETCH(QString, endReason);
    QLineEdit *text1 = Box("Text1");
    QCOMPARE(QApplication::focusWidget(), text1);
    text1->setText(start);
    text1->setSelection(selectFrom, selectLength);
    const QColor markColour(255, 224, 224);
    const QPoint besideText(text1->geometry().right() - 6, text1->geometry().center().y());
    const auto drawnMarked = [&] {
        return m_window->grab().toImage().pixelColor(besideText) == markColour;
    };

    for (const QString &step : composed) {
        Compose(text1, step);
        QCOMPARE(text1->text(), midText);
        QCOMPARE(m_window->Model().Row(1).Diameter, midDiameter);
        QCOMPARE(text1->toolTip(), midReason);
        QCOMPARE(text1->accessibleDescription(), midReason);
        QCOMPARE(drawnMarked(), !midReason.isEmpty());
    }
    if (committed == QStringLiteral("Tab"))
        QTest::keyClick(text1, Qt::Key_Tab);
    else
        Compose(text1, {}, committed);
    QCOMPARE(text1->text(), endText);
    QCOMPARE(m_window->Model().Row(1).Diameter, endDiameter);
    QCOMPARE(text1->toolTip(), endReason);
    QCOMPARE(text1->accessibleDescription(), endReason);
    QCOMPARE(drawnMarked(), !endReason.isEmpty());
}

void TestForm8::overflowIsMarkedOnResult_data()
{
    QTest::addColumn<QString>(
        "diameter"); // in Text1 for a press before the overflow; none if empty
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("hintBefore"); // the box's hint after that press
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("note");
    const QString outOfRange = QString::fromUtf8(kTotalOutOfRange);
    const QString previous = outOfRange + QString::fromUtf8(kShowingPrevious);
    QTest::newRow("after a total") << "18"
                                   << "508.92"
                                   << "" << previous << previous;
    // The hint still holds the last total whole after the note.
    QTest::newRow("after a total that has a hint")
        << "2518"
        << "9959063.92"
        << "9959063.92" << previous + QStringLiteral("\n9959063.92") << previous;
    QTest::newRow("at the first press: no total to keep") << ""
                                                          << ""
                                                          << "" << outOfRange << outOfRange;
}

void TestForm8::overflowIsMarkedOnResult()
{
    QFETCH(QString, diameter);
    QFETCH(QString, kept);
    QFETCH(QString, hintBefore);
    QFETCH(QString, hint);
    QFETCH(QString, note);
    QLineEdit *result = Box("Text5");
    if (!diameter.isEmpty()) {
        Box("Text1")->setText(diameter);
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(result->text(), kept);
        QCOMPARE(result->toolTip(), hintBefore);
    }
    Box("Text1")->setText("1e200");
    QTest::mouseClick(Button(), Qt::LeftButton);
    QCOMPARE(result->text(), kept);
    QCOMPARE(result->toolTip(), hint);
    QCOMPARE(result->accessibleDescription(), note);
    QCOMPARE(result->palette().color(QPalette::Base), QColor(255, 224, 224));

    Box("Text1")->setText("20");
    QTest::mouseClick(Button(), Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("628.3"));
    QCOMPARE(result->toolTip(), QString());
    QCOMPARE(result->accessibleDescription(), QString());
}

void TestForm8::markReadsUnderAnyPalette_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light theme") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark theme") << QColor(30, 30, 30) << QColor(240, 240, 240);
}

void TestForm8::markReadsUnderAnyPalette()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QPalette theme = before;
    theme.setColor(QPalette::Base, base);
    theme.setColor(QPalette::Text, text);
    QApplication::setPalette(theme);
    QCoreApplication::sendPostedEvents(); // the palette reaches the window as an event

    QLineEdit *edit = Box("Text1");
    const QPalette normal = edit->palette();
    edit->setText(QStringLiteral("88mm"));
    const QPalette marked = edit->palette();
    QVERIFY(
        Contrast(marked.color(QPalette::Text).rgb(), marked.color(QPalette::Base).rgb()) >= 4.5);

    // And as drawn: the darkest ink of the text against the mark's background.
    const QImage drawn = edit->grab().toImage();
    const QRgb background = marked.color(QPalette::Base).rgb();
    double best = 1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width() / 2; ++x)
            best = std::max(best, Contrast(drawn.pixel(x, y), background));
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("text contrast %1").arg(best)));

    edit->setText(QStringLiteral("88"));
    QCOMPARE(edit->palette(), normal); // the box's own colours come back
}

void TestForm8::wideTotalShowsItsStart_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("pointSize"); // of the result box; 0 keeps the toolkit's
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits: start values") << "18"
                                        << "2" << 0 << "508.92" << false;
    QTest::newRow("nine characters") << "201"
                                     << "20" << 0 << "634598.71" << true;
    QTest::newRow("ten 32 mm bars, large desktop font") << "32"
                                                        << "10" << 20 << "8042.24" << true;
}

void TestForm8::wideTotalShowsItsStart()
{
    QFETCH(QString, diameter);
    QFETCH(QString, count);
    QFETCH(int, pointSize);
    QFETCH(QString, total);
    QFETCH(bool, cut);
    QLineEdit *result = ShowTotalOf(diameter, count, pointSize);
    QCOMPARE(result->text(), total);
    // The row shows what it is meant to: a frame and a margin of two pixels a side leave the
    // text eight pixels less than the box.
    const int advance = QFontMetrics(result->font()).horizontalAdvance(total);
    QCOMPARE(advance > result->width() - 8, cut);

    // The box is scrolled to its start: the first digit is seen, the cursor before it.
    QCOMPARE(result->cursorPosition(), 0);
    QVERIFY2(result->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 8,
        "the box is scrolled away from the total's start");
    const QString whole = cut ? total : QString();
    QCOMPARE(result->toolTip(), whole);
    QCOMPARE(result->accessibleDescription(), QString()); // a screen reader reads the value

    // The hint follows the text, whoever changes it.
    result->setText(QStringLiteral("1"));
    QCOMPARE(result->toolTip(), QString());
}

void TestForm8::leftBoxShowsItsNumbersStart_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // wider than the box
    QTest::addColumn<QString>("leftBy"); // Tab, Backtab or a click on the button
    QTest::newRow("diameter, left by Tab") << "Text1"
                                           << "1234567891"
                                           << "Tab";
    QTest::newRow("count, left by Shift+Tab") << "Text4"
                                              << "32767.000"
                                              << "Backtab";
    QTest::newRow("diameter, left by a click on the button") << "Text6"
                                                             << "98765.43210"
                                                             << "click";
}

// A number typed into a box leaves the cursor at its end, and the box scrolled there. Once the
// user leaves the box it shows the number's start again, as the program's own texts do: scrolled
// to its end, "1234567891" would read as 34567891.
void TestForm8::leftBoxShowsItsNumbersStart()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, leftBy);
    QLineEdit *edit = Box(qPrintable(box));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    QVERIFY2(QFontMetrics(edit->font()).horizontalAdvance(typed) > TextRoom(edit),
        "the number fits the box");
    if (leftBy == QStringLiteral("click"))
        QTest::mouseClick(Button(), Qt::LeftButton);
    else
        QTest::keyClick(edit, leftBy == QStringLiteral("Tab") ? Qt::Key_Tab : Qt::Key_Backtab);
    QVERIFY(!edit->hasFocus());

    const QImage drawn = edit->grab().toImage();
    const QImage empty = DrawnEmpty(edit);
    const QString read = ReadDrawnNumber(drawn, empty, InsideFrame(edit), edit->font());
    QVERIFY2(read.startsWith(typed.left(4)),
        qPrintable(QStringLiteral("%1 is drawn as %2").arg(typed, read)));
}

void TestForm8::cutNumberShowsItsCut_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // wider than the box
    QTest::addColumn<int>(
        "caret"); // after Home, so many presses of Right; -1: where typing left it
    QTest::addColumn<bool>("reversed"); // the right-to-left layout of -reverse
    QTest::addColumn<QString>("edges"); // those that show the sign
    QTest::newRow("diameter, the caret at its end: cut at the left")
        << "Text1"
        << "1234567891" << -1 << false << "left";
    QTest::newRow("diameter, the caret at its start: cut at the right")
        << "Text3"
        << "1234567891" << 0 << false << "right";
    QTest::newRow("diameter, the caret moved past the right edge: cut at both")
        << "Text6"
        << "1234567891" << 8 << false << "both";
    QTest::newRow("count, the caret at its end: cut at the left")
        << "Text2"
        << "32767.000" << -1 << false << "left";
    QTest::newRow("count, the caret at its start: cut at the right")
        << "Text4"
        << "32767.000" << 0 << false << "right";
    QTest::newRow("count, right to left, the caret at its end: cut at the left")
        << "Text7"
        << "32767.000" << -1 << true << "left";
    QTest::newRow("diameter, right to left, the caret moved past the right edge: cut at both")
        << "Text1"
        << "1234567891" << 8 << true << "both";
}

// Where a box's text runs past an edge of its frame, a sign there says so: "1234567891" scrolled
// to its end would read as 4567891, scrolled to its start as 1234567. Read back from the pixels:
// the sign at each edge that cuts the number and at no other, under either layout, and none at
// all once the number fits.
void TestForm8::cutNumberShowsItsCut()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, caret);
    QFETCH(bool, reversed);
    QFETCH(QString, edges);
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    if (reversed)
        QApplication::setLayoutDirection(Qt::RightToLeft);
    QLineEdit *edit = Box(qPrintable(box));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    if (caret >= 0) {
        QTest::keyClick(edit, Qt::Key_Home);
        for (int i = 0; i < caret; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
    }
    const QImage cut = edit->grab().toImage();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("18"));
    const QImage fits = edit->grab().toImage();
    const QImage empty = DrawnEmpty(edit);
    const QRect inside = InsideFrame(edit);
    QCOMPARE(EdgesSigned(cut, empty, inside), edges);
    QCOMPARE(EdgesSigned(fits, empty, inside), QStringLiteral("none"));
}

// What an input method composes is drawn in the box, and so is the sign of its cut: composed at
// the end of a number that fitted, it pushes the number's start past the left edge.
void TestForm8::compositionShowsItsCut()
{
    QLineEdit *text1 = Box("Text1");
    text1->setText(QStringLiteral("123456"));
    QTest::keyClick(text1, Qt::Key_End);
    const QImage fits = text1->grab().toImage();
    // Without a cursor of its own in it, as some input methods send it: the cursor at its end.
    QInputMethodEvent event(QStringLiteral("７８９"), {});
    QApplication::sendEvent(text1, &event);
    QCOMPARE(text1->text(), QStringLiteral("123456"));
    const QImage composing = text1->grab().toImage();
    Compose(text1, {}); // given up
    const QImage empty = DrawnEmpty(text1);
    const QRect inside = InsideFrame(text1);
    QCOMPARE(EdgesSigned(fits, empty, inside), QStringLiteral("none"));
    QCOMPARE(EdgesSigned(composing, empty, inside), QStringLiteral("left"));
}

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

void TestForm8::controlsStandOutFromThePicture_data()
{
    QTest::addColumn<QPalette>("theme");
    QTest::newRow("light theme") << QApplication::palette();
    QTest::newRow("dark theme") << DarkPalette();
}

// Each box and the button stands out from the picture around it by its face or its frame, about
// 2:1 under the light theme: the contrast with the picture just outside it, half of the way round
// at least.
void TestForm8::controlsStandOutFromThePicture()
{
    QFETCH(QPalette, theme);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QApplication::setPalette(theme);
    QCoreApplication::sendPostedEvents();
    Box("Text1")->clearFocus(); // no focus frame

    const QImage drawn = m_window->grab().toImage();
    std::vector<QWidget *> controls;
    for (const Control &control : kControls)
        if (control.kind != Kind::Label)
            controls.push_back(Find<QWidget>(control.name));
    for (const Control &control : kControls)
        Find<QWidget>(control.name)->hide();
    const QImage picture = m_window->grab().toImage();

    for (QWidget *widget : controls) {
        const QRect rect = widget->geometry();
        // Inside, clear of the text and the caption: near the right end of a box, the left end
        // of the button.
        const QPoint inside = qobject_cast<QPushButton *>(widget)
            ? QPoint(rect.left() + 6, rect.center().y())
            : QPoint(rect.right() - 5, rect.center().y());
        const QRgb face = drawn.pixel(inside);
        const QRgb frame = drawn.pixel(rect.left(), rect.center().y());
        std::vector<double> around;
        const auto add = [&](int x, int y) {
            const QRgb behind = picture.pixel(x, y);
            around.push_back(std::max(Contrast(face, behind), Contrast(frame, behind)));
        };
        const QRect ring = rect.adjusted(-3, -3, 3, 3);
        for (int x = ring.left(); x <= ring.right(); ++x) {
            add(x, ring.top());
            add(x, ring.bottom());
        }
        for (int y = ring.top(); y <= ring.bottom(); ++y) {
            add(ring.left(), y);
            add(ring.right(), y);
        }
        std::ranges::sort(around);
        const double median = around[around.size() / 2];
        QVERIFY2(median >= 1.9,
            qPrintable(QStringLiteral("%1: contrast %2").arg(widget->objectName()).arg(median)));
    }
}

void TestForm8::toolkitTextsFollowTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("texts"); // some of a text box's context menu, in order
    QTest::newRow("Simplified Chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                        << QStringList {"撤消", "复制", "粘贴", "全选"};
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                             << QStringList {"&Undo", "&Copy", "&Paste", "Select All"};
}

void TestForm8::toolkitTextsFollowTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, texts);
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
        QSKIP("Qt's translations are not installed (qt6-translations-l10n)");
    const QLocale before;
    const auto restore = qScopeGuard([&before] {
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
        QLocale::setDefault(before);
    });
    QLocale::setDefault(locale);
    TranslateToolkit();

    const std::unique_ptr<QMenu> menu(Box("Text1")->createStandardContextMenu());
    QStringList shown;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            shown << action->text();
    qsizetype from = 0;
    for (const QString &text : texts) {
        const auto found = std::find_if(shown.cbegin() + from, shown.cend(),
            [&text](const QString &item) { return item.startsWith(text); });
        QVERIFY2(found != shown.cend(), qPrintable(text + " in " + shown.join(", ")));
        from = found - shown.cbegin() + 1;
    }
}

void TestForm8::accessibleNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("Text1") << "Text1"
                           << "第一排钢筋 钢筋直径";
    QTest::newRow("Text2") << "Text2"
                           << "第一排钢筋 钢筋根数";
    QTest::newRow("Text3") << "Text3"
                           << "第二排钢筋 钢筋直径";
    QTest::newRow("Text4") << "Text4"
                           << "第二排钢筋 钢筋根数";
    QTest::newRow("Text6") << "Text6"
                           << "第三排钢筋 钢筋直径";
    QTest::newRow("Text7") << "Text7"
                           << "第三排钢筋 钢筋根数";
    QTest::newRow("Text5") << "Text5"
                           << "最终钢筋面积";
    QTest::newRow("Command1") << "Command1"
                              << "计算";
}

void TestForm8::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QCOMPARE(Find<QWidget>(qPrintable(control))->accessibleName(), name);
}

void TestForm8::windowIsAnnouncedAsWindow()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quillomet"));
    // The controls are still its children, and so is the notification that says a press's total.
    QCOMPARE(window->childCount(), 18 + 1);
    int notifications = 0;
    for (int i = 0; i < window->childCount(); ++i)
        notifications += window->child(i)->role() == QAccessible::Notification ? 1 : 0;
    QCOMPARE(notifications, 1);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestForm8 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form8.moc"
