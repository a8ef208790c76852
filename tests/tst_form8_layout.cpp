// Where the controls stand, the window around them, and how readable its captions and
// controls are on the picture.

#include "tests/drawn_text.h"
#include "tests/form8_as_designed.h"
#include "tests/form8_fixture.h"
#include "window/pixel_geometry.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleOption>

#include <algorithm>
#include <vector>

namespace {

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

class TestForm8 : public Form8Fixture
{
    Q_OBJECT

private slots:
    void controlsStandWhereTheControlTablePutsThem_data();
    void controlsStandWhereTheControlTablePutsThem();
    void boxCoversLabelBeneath();
    void resizingMovesNothing_data();
    void resizingMovesNothing();
    void windowHasNoMaximizeButton();
    void captionsAreReadable();
    void buttonCaptionReadsOnTheFaceItsStyleDraws_data();
    void buttonCaptionReadsOnTheFaceItsStyleDraws();
    void controlsStandOutFromThePicture_data();
    void controlsStandOutFromThePicture();
};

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

int main(int argc, char *argv[])
{
    return RunWindowTest<TestForm8>(argc, argv);
}

#include "tst_form8_layout.moc"
