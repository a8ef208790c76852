// The window against Form8 as it must look (form8_as_designed.json, typed in from the design),
// never against the control table it is built from: a wrong number in that table fails here.
#include "events/reasons.h"
#include "tests/form8_as_designed.h"
#include "window/form8.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(DesignedControl)

namespace {

// Where a label's caption has ink: the pixels where the window drawn with its labels differs from
// the window drawn without them, within the rectangle where the window must draw the label.
QRect InkOf(const QImage &withLabels, const QImage &withoutLabels, const QRect &within)
{
    QRect ink;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (withLabels.pixel(x, y) != withoutLabels.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

class TestForm8AsDesigned : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void designAgreesWithItself();
    void windowAsDesigned();
    void controlAsDesigned_data();
    void controlAsDesigned();
    void captionsDrawnAsDesigned();
    void boxesDrawnWhereDesigned();
    void tabFollowsTheDesign();
    void boxesAreLevelWithTheirCaptions();
    void buttonIsNeverPressedByEnter();
    void overflowMarkStaysWhenTheFocusMoves();
    void typedOverTotalIsNotCalledThePreviousResult_data();
    void typedOverTotalIsNotCalledThePreviousResult();

private:
    QWidget *Find(const QString &name) const
    {
        QWidget *widget = m_window->findChild<QWidget *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QLineEdit *Box(const char *name) const
    {
        return qobject_cast<QLineEdit *>(Find(QLatin1String(name)));
    }
    QPushButton *Button() const { return qobject_cast<QPushButton *>(Find("Command1")); }

    std::unique_ptr<Form8> m_window;
};

void TestForm8AsDesigned::init()
{
    m_window = std::make_unique<Form8>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestForm8AsDesigned::cleanup()
{
    m_window.reset();
}

// Each row's pixels are its twips at 15 a pixel, a fraction dropped, and the tab indices number
// the controls 0 to 17 in the order that Tab visits the focusable ones: a slip in typing the
// design fails here before it misleads the other tests.
void TestForm8AsDesigned::designAgreesWithItself()
{
    QList<int> indices;
    QList<std::pair<int, QString>> byIndex;
    for (const QJsonValue row : AsDesigned().value(QLatin1String("controls")).toArray()) {
        const QRect twips = DesignedRect(row.toObject().value(QLatin1String("twips")));
        const DesignedControl control =
            DesignedControlNamed(row.toObject().value(QLatin1String("name")).toString());
        QCOMPARE(control.pixels,
            QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
        indices << control.tabIndex;
        if (control.kind != QLatin1String("label"))
            byIndex.append({control.tabIndex, control.name});
    }
    std::sort(indices.begin(), indices.end());
    QCOMPARE(indices.size(), 18);
    for (int i = 0; i < indices.size(); ++i)
        QCOMPARE(indices[i], i);
    std::sort(byIndex.begin(), byIndex.end());
    QStringList focusable;
    for (const auto &[index, name] : byIndex)
        focusable << name;
    QCOMPARE(focusable, DesignedTabOrder());
}

void TestForm8AsDesigned::windowAsDesigned()
{
    const QJsonObject client = AsDesigned().value(QLatin1String("client")).toObject();
    QCOMPARE(m_window->windowTitle(), AsDesigned().value(QLatin1String("title")).toString());
    QCOMPARE(m_window->size(),
        QSize(client.value(QLatin1String("width")).toInt(),
            client.value(QLatin1String("height")).toInt()));
    QCOMPARE(m_window->objectName(), QStringLiteral("Form8"));
    // No control beyond the designed ones.
    QCOMPARE(m_window->findChildren<QLabel *>(Qt::FindDirectChildrenOnly).size()
            + m_window->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly).size()
            + m_window->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly).size(),
        int(DesignedControls().size()));
}

void TestForm8AsDesigned::controlAsDesigned_data()
{
    QTest::addColumn<DesignedControl>("control");
    for (const DesignedControl &control : DesignedControls())
        QTest::newRow(qPrintable(control.name)) << control;
}

void TestForm8AsDesigned::controlAsDesigned()
{
    QFETCH(DesignedControl, control);
    const QString &kind = control.kind;
    const QString &caption = control.caption;
    QWidget *widget = Find(control.name);
    QCOMPARE(widget->geometry(), control.pixels);

    if (kind == QLatin1String("textBox")) {
        auto *box = qobject_cast<QLineEdit *>(widget);
        QVERIFY(box);
        QVERIFY(!box->isReadOnly());
        QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(box->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        return;
    }
    const QJsonObject font =
        AsDesigned().value(QLatin1String("fonts")).toObject().value(kind).toObject();
    if (kind == QLatin1String("label")) {
        auto *label = qobject_cast<QLabel *>(widget);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->palette().color(QPalette::WindowText), control.colour);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    } else {
        auto *button = qobject_cast<QPushButton *>(widget);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
    }
    const QFont shown = widget->font();
    QCOMPARE(shown.families().value(0), font.value(QLatin1String("family")).toString());
    QCOMPARE(shown.pointSizeF(), font.value(QLatin1String("pointSize")).toDouble());
    QCOMPARE(shown.bold(), font.value(QLatin1String("bold")).toBool());
    QCOMPARE(shown.weight(), QFont::Normal);
    QCOMPARE(shown.italic(), font.value(QLatin1String("italic")).toBool());
    QVERIFY(!shown.underline());
    QVERIFY(!shown.strikeOut());
    // Where the design's face is absent, as here, the shipped Song face draws the captions, a
    // face of the character set GB2312 stands for.
    const QString drawnBy = QFontInfo(shown).family();
    if (!QFontDatabase::families().contains(font.value(QLatin1String("family")).toString()))
        QCOMPARE(drawnBy, font.value(QLatin1String("familyWhereAbsent")).toString());
    const QRawFont face = QRawFont::fromFont(QFont(drawnBy));
    for (const QChar character : caption)
        QVERIFY2(character == u' ' || face.supportsCharacter(character), qPrintable(drawnBy));
}

// Each caption is drawn where the design puts its label, from its top-left corner, in its colour,
// and ends before any box or the button: no control covers a caption's text.
void TestForm8AsDesigned::captionsDrawnAsDesigned()
{
    const QImage with = m_window->grab().toImage();
    QCOMPARE(with.devicePixelRatio(), 1.0);
    QList<QRect> controls; // where the boxes and the button really stand
    for (const DesignedControl &control : DesignedControls())
        if (control.kind != QLatin1String("label"))
            controls << Find(control.name)->geometry();

    for (const DesignedControl &control : DesignedControls()) {
        if (control.kind != QLatin1String("label"))
            continue;
        const QString &name = control.name;
        const QRect designed = control.pixels;
        // The whole window is searched, so a caption drawn elsewhere is found there.
        auto *label = qobject_cast<QLabel *>(Find(name));
        label->hide();
        const QImage without = m_window->grab().toImage();
        label->show();
        const QRect ink = InkOf(with, without, with.rect());
        QVERIFY2(!ink.isEmpty(), qPrintable(name));
        QVERIFY2(designed.contains(ink) && ink.left() - designed.left() <= 3
                && ink.top() - designed.top() <= 8,
            qPrintable(QStringLiteral("%1: ink (%2, %3)-(%4, %5), label at (%6, %7)")
                           .arg(name)
                           .arg(ink.left())
                           .arg(ink.top())
                           .arg(ink.right())
                           .arg(ink.bottom())
                           .arg(designed.left())
                           .arg(designed.top())));
        int inColour = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                inColour += QColor(with.pixel(x, y)) == control.colour;
        QVERIFY2(
            inColour > 20, qPrintable(QStringLiteral("%1: %2 pixels").arg(name).arg(inColour)));

        // The caption's whole text ends before every box and the button.
        const QRect whole =
            QFontMetrics(label->font()).boundingRect(label->text()).translated(designed.topLeft());
        const int textRight =
            designed.left() + QFontMetrics(label->font()).horizontalAdvance(label->text());
        for (const QRect &box : controls)
            QVERIFY2(!QRect(QPoint(designed.left(), designed.top()),
                         QPoint(textRight - 1, designed.top() + whole.height() - 1))
                          .intersects(box),
                qPrintable(name));
    }
}

// The window shows each box and the button, frame and all, exactly where the design puts it.
void TestForm8AsDesigned::boxesDrawnWhereDesigned()
{
    const QImage window = m_window->grab().toImage();
    for (const DesignedControl &control : DesignedControls()) {
        if (control.kind == QLatin1String("label"))
            continue;
        QWidget *widget = Find(control.name);
        const QImage alone = widget->grab().toImage();
        const QRect designed = control.pixels;
        QCOMPARE(alone.size(), designed.size());
        // A little in from the edge: the frame's outer edge, and the button's rounded corners,
        // blend with the picture behind them.
        const int in = qobject_cast<QPushButton *>(widget) ? 3 : 1;
        const QRect inside = QRect(QPoint(), designed.size()).adjusted(in, in, -in, -in);
        const QImage there = window.copy(inside.translated(designed.topLeft()));
        const QImage own = alone.convertToFormat(window.format()).copy(inside);
        QVERIFY2(there == own, qPrintable(widget->objectName()));
    }
}

// Tab by Tab, the focus goes the designed way round, and Shift+Tab the other way.
void TestForm8AsDesigned::tabFollowsTheDesign()
{
    const QStringList order = DesignedTabOrder();
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    QStringList forwards;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forwards << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(forwards, order.mid(1) << order.first());
    QStringList backwards;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backwards.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(backwards, order); // visited from Text7 back to Text1
}

// Each box stands level with the caption to its left; the button and 最终钢筋面积 share the
// bottom row, the caption within the button's height.
void TestForm8AsDesigned::boxesAreLevelWithTheirCaptions()
{
    const std::pair<const char *, const char *> rows[] = {{"Text1", "Label1"}, {"Text3", "Label7"},
        {"Text2", "Label2"}, {"Text4", "Label8"}, {"Text6", "Label9"}, {"Text7", "Label10"},
        {"Text5", "Label3"}};
    for (const auto &[box, caption] : rows) {
        const QRect boxAt = Find(QLatin1String(box))->geometry();
        const QRect captionAt = Find(QLatin1String(caption))->geometry();
        QVERIFY2(boxAt.top() == captionAt.top() && captionAt.left() < boxAt.left(), box);
    }
    const QRect button = Button()->geometry();
    const QRect total = Find("Label3")->geometry();
    QVERIFY(button.top() <= total.top() && total.bottom() <= button.bottom());
    for (QWidget *widget : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(widget->geometry().bottom() <= button.bottom(), qPrintable(widget->objectName()));
}

// The button is no default button in any way, so Enter in a box never presses it.
void TestForm8AsDesigned::buttonIsNeverPressedByEnter()
{
    QVERIFY(!Button()->isDefault());
    QVERIFY(!Button()->autoDefault());
    QVERIFY(!Button()->autoRepeat());
    QSignalSpy clicked(Button(), &QPushButton::clicked);
    for (const char *name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"}) {
        Box(name)->setFocus();
        QTest::keyClick(Box(name), Qt::Key_Return);
        QTest::keyClick(Box(name), Qt::Key_Enter, Qt::KeypadModifier);
    }
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(Box("Text5")->text(), QString());
}

// After a total out of range, the result box keeps its mark and its reason while the user moves
// on to another box.
void TestForm8AsDesigned::overflowMarkStaysWhenTheFocusMoves()
{
    QLineEdit *result = Box("Text5");
    Box("Text1")->setText(QStringLiteral("1e200"));
    Box("Text2")->setText(QStringLiteral("1"));
    Button()->setFocus();
    QTest::keyClick(Button(), Qt::Key_Space);
    const QString reason = QString::fromUtf8(kTotalOutOfRange);
    QCOMPARE(result->toolTip(), reason);
    const QColor mark = result->palette().color(QPalette::Base);
    QVERIFY(mark != m_window->palette().color(QPalette::Base));

    QTest::keyClick(Button(), Qt::Key_Tab); // into Text3
    QCOMPARE(QApplication::focusWidget(), Box("Text3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // into Text5 itself
    QCOMPARE(QApplication::focusWidget(), result);
    QTest::keyClick(result, Qt::Key_Tab); // and out again
    QCOMPARE(QApplication::focusWidget(), Box("Text6"));
    QCOMPARE(result->toolTip(), reason);
    QCOMPARE(result->accessibleDescription(), reason);
    QCOMPARE(result->palette().color(QPalette::Base), mark);
}

void TestForm8AsDesigned::typedOverTotalIsNotCalledThePreviousResult_data()
{
    QTest::addColumn<bool>("pressedBefore");
    QTest::addColumn<QString>("typed");
    QTest::newRow("nothing computed yet, 0 typed") << false << "0";
    QTest::newRow("a total, then another number typed over it") << true << "1";
    QTest::newRow("a total, typed over with its own digits") << true << "508.92";
}

// Once the user has typed in the result box, what it shows is the user's, not a result.
void TestForm8AsDesigned::typedOverTotalIsNotCalledThePreviousResult()
{
    QFETCH(bool, pressedBefore);
    QFETCH(QString, typed);
    QLineEdit *result = Box("Text5");
    if (pressedBefore) {
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(result->text(), QStringLiteral("508.92"));
    }
    result->setFocus();
    QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(result, Qt::Key_Backspace);
    QTest::keyClicks(result, typed);
    QCOMPARE(result->text(), typed);
    Box("Text1")->setText(QStringLiteral("1e200"));
    QTest::mouseClick(Button(), Qt::LeftButton);
    QCOMPARE(result->text(), typed);
    QCOMPARE(result->accessibleDescription(), QString::fromUtf8(kTotalOutOfRange));
}

QTEST_MAIN(TestForm8AsDesigned)
#include "tst_form8_as_designed.moc"
