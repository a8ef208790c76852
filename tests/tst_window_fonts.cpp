#include "window/form8.h"
#include "window/pixel_geometry.h"

#include <QApplication>
#include <QFile>
#include <QGlyphRun>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>

#include <memory>
#include <vector>

// The window's texts on a machine that has DejaVu alone besides the font the program ships: the
// tests run under a font configuration that shows them nothing else.

namespace {

// One text as the window draws it, with the font it is drawn in.
struct ShownText
{
    QString text;
    QFont font;
};

// Share of a caption's ink that is at least half-way from the picture behind to the caption's
// colour: thin strokes that spread into grey over two pixel rows lower it.
struct Ink
{
    int touched = 0;
    int strong = 0;

    void Add(const QImage &drawn, const QImage &behind, const QRect &rect, QColor colour)
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor back = behind.pixelColor(x, y);
                const QColor front = drawn.pixelColor(x, y);
                const double toColour[] = {double(colour.red() - back.red()),
                    double(colour.green() - back.green()), double(colour.blue() - back.blue())};
                const double moved[] = {double(front.red() - back.red()),
                    double(front.green() - back.green()), double(front.blue() - back.blue())};
                double length = 0;
                double along = 0;
                for (int c = 0; c < 3; ++c) {
                    length += toColour[c] * toColour[c];
                    along += moved[c] * toColour[c];
                }
                if (length == 0)
                    continue;
                const double share = along / length; // 0 at the picture, 1 at the colour
                if (share > 1.0 / 16) {
                    ++touched;
                    strong += share >= 0.5;
                }
            }
        }
    }
    double Share() const { return touched ? double(strong) / touched : 0; }
};

} // namespace

class TestWindowFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionsAreDrawnWithTheirHints();
    void shownTextsHaveRealGlyphs_data();
    void shownTextsHaveRealGlyphs();
    void toolTipsAndBoxesKeepTheSystemFont();

private:
    std::vector<QWidget *> Captioned() const;
    std::vector<ShownText> Captions() const;
    ShownText ToolTipOf(const char *box) const;

    QRawFont m_shipped;
    QFont m_systemToolTipFont;
    std::unique_ptr<Form8> m_window;
};

void TestWindowFonts::initTestCase()
{
    m_systemToolTipFont = QToolTip::font();
    QFile file(QStringLiteral(":/fonts/NotoSerifCJKsc-Subset.otf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_shipped.loadFromData(file.readAll(), 16, QFont::PreferDefaultHinting);
    QVERIFY(m_shipped.isValid());
}

void TestWindowFonts::init()
{
    m_window = std::make_unique<Form8>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindowFonts::cleanup()
{
    QToolTip::hideText();
    m_window.reset();
}

std::vector<QWidget *> TestWindowFonts::Captioned() const
{
    std::vector<QWidget *> widgets;
    for (const Control &control : kControls)
        if (control.kind != Kind::TextBox)
            widgets.push_back(m_window->findChild<QWidget *>(QString::fromUtf8(control.name)));
    return widgets;
}

std::vector<ShownText> TestWindowFonts::Captions() const
{
    std::vector<ShownText> captions;
    for (QWidget *widget : Captioned()) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            captions.push_back({label->text(), label->font()});
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            captions.push_back({button->text(), button->font()});
    }
    return captions;
}

// The tooltip that the user sees when the pointer rests on the box.
ShownText TestWindowFonts::ToolTipOf(const char *box) const
{
    auto *edit = m_window->findChild<QLineEdit *>(QString::fromUtf8(box));
    if (!edit || edit->toolTip().isEmpty())
        return {};
    const QPoint middle = edit->rect().center();
    QHelpEvent hover(QEvent::ToolTip, middle, edit->mapToGlobal(middle));
    QApplication::sendEvent(edit, &hover);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            auto *tip = qobject_cast<QLabel *>(widget);
            return {tip->text(), tip->font()};
        }
    }
    return {};
}

// Each caption is drawn with the face's hints: its strokes sit on whole pixel rows, where the
// same captions drawn without hints spread them into grey.
void TestWindowFonts::captionsAreDrawnWithTheirHints()
{
    const QImage hinted = m_window->grab().toImage();
    for (QWidget *widget : Captioned()) {
        QFont font = widget->font();
        font.setHintingPreference(QFont::PreferNoHinting);
        widget->setFont(font);
    }
    const QImage unhinted = m_window->grab().toImage();
    for (QWidget *widget : Captioned()) {
        if (auto *button = qobject_cast<QPushButton *>(widget))
            button->setText(QString());
        else
            widget->hide();
    }
    const QImage behind = m_window->grab().toImage();
    QCOMPARE(behind.devicePixelRatio(), 1.0);

    Ink withHints;
    Ink withoutHints;
    for (QWidget *widget : Captioned()) {
        const QRect rect = widget->geometry().intersected(behind.rect());
        const QColor colour = widget->palette().color(widget->foregroundRole());
        withHints.Add(hinted, behind, rect, colour);
        withoutHints.Add(unhinted, behind, rect, colour);
    }
    QVERIFY(withHints.touched > 1000);
    QVERIFY2(withHints.Share() >= withoutHints.Share() + 0.05,
        qPrintable(QStringLiteral("share of strong ink %1 with hints, %2 without")
                       .arg(withHints.Share())
                       .arg(withoutHints.Share())));
}

void TestWindowFonts::shownTextsHaveRealGlyphs_data()
{
    // What is typed into which box, whether the button is then pressed, and whose tooltip is read;
    // no box at all reads the captions.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("click");
    QTest::addColumn<QString>("cued");
    QTest::newRow("captions") << QString() << QString() << false << QString();
    QTest::newRow("reason of a diameter that is no number") << "Text1"
                                                            << "18mm" << false << "Text1";
    QTest::newRow("reason of a count out of range") << "Text4"
                                                    << "40000" << false << "Text4";
    QTest::newRow("reason of a total that overflows") << "Text1"
                                                      << "1e200" << true << "Text5";
}

// Every character is drawn from a face that holds it: none is an empty box. The Chinese ones come
// from the shipped face, the Latin ones of a reason from the system's own font.
void TestWindowFonts::shownTextsHaveRealGlyphs()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, click);
    QFETCH(QString, cued);

    std::vector<ShownText> texts;
    if (cued.isEmpty()) {
        texts = Captions();
    } else {
        m_window->findChild<QLineEdit *>(box)->setText(text);
        if (click)
            QTest::mouseClick(m_window->findChild<QPushButton *>("Command1"), Qt::LeftButton);
        texts.push_back(ToolTipOf(qPrintable(cued)));
    }

    for (const ShownText &shownText : texts) {
        const QString &string = shownText.text;
        QVERIFY2(!string.isEmpty(), qPrintable(cued));
        QTextLayout layout(string, shownText.font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (qsizetype i = 0; i < string.size(); ++i) {
            const QChar c = string.at(i);
            const QString where = QStringLiteral("%1 in \"%2\"").arg(c).arg(string);
            const QList<QGlyphRun> runs = layout.glyphRuns(int(i), 1);
            QVERIFY2(
                runs.size() == 1 && runs.first().glyphIndexes().size() == 1, qPrintable(where));
            QVERIFY2(runs.first().glyphIndexes().first() != 0, qPrintable(where));
            const QString face = runs.first().rawFont().familyName();
            if (c.unicode() > 0x7f) {
                QVERIFY2(m_shipped.supportsCharacter(c), qPrintable(where));
                QCOMPARE(face, m_shipped.familyName());
            } else if (!c.isSpace() && !cued.isEmpty()) {
                QTextLayout system(QString(c), QApplication::font());
                system.beginLayout();
                system.createLine();
                system.endLayout();
                QCOMPARE(face, system.glyphRuns().first().rawFont().familyName());
            }
        }
    }
}

// The shipped face only stands behind the tooltips' own font; the text boxes keep the toolkit's.
void TestWindowFonts::toolTipsAndBoxesKeepTheSystemFont()
{
    m_window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("x"));
    const QFont tip = QToolTip::font(); // as the first reason left it
    QCOMPARE(tip.families().first(), m_systemToolTipFont.families().first());
    QCOMPARE(tip.pointSizeF(), m_systemToolTipFont.pointSizeF());
    QCOMPARE(tip.weight(), m_systemToolTipFont.weight());
    for (const QLineEdit *box : m_window->findChildren<QLineEdit *>())
        QCOMPARE(box->font(), QApplication::font());
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestWindowFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_fonts.moc"
