#include "app/platform_choice.h"
#include "tests/drawn_text.h"
#include "tests/total_reading.h"
#include "window/form8.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>

namespace {

// A left click at the middle of a widget, through the application as the toolkit hands on the
// window system's: the press gives the focus before the widget sees it.
void Click(QWidget *widget)
{
    const QPointF middle(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(middle);
    QMouseEvent press(
        QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Prints what the result box draws, read back from its pixels, and says whether that stands for
// the total and, after a click, whether the click selected the whole total; the box is left
// empty. A box with its whole text selected is read as if unselected.
bool ReadBack(QLineEdit *result, const QString &label, bool afterClick)
{
    const QString total = result->text();
    const bool selectedWhole = result->selectedText() == total;
    const QImage drawn = result->grab().toImage();
    // The frame is the same in both pictures: only the total's glyphs differ.
    const QImage empty = DrawnEmpty(result);
    const QImage plain = selectedWhole ? Unhighlighted(drawn, result->palette(),
                             result->isActiveWindow() ? QPalette::Active : QPalette::Inactive)
                                       : drawn;
    const QString read = ReadDrawnNumber(plain, empty, drawn.rect(), result->font());
    if (const QString folder = qEnvironmentVariable("QUILLOMET_PROBE_PICTURES"); !folder.isEmpty())
        drawn.save(QStringLiteral("%1/%2.png").arg(folder, label));
    const bool readsAsTotal = ReadsAs(read.toStdString(), total.toDouble());
    const char *verdict = afterClick && !selectedWhole ? "NOT SELECTED WHOLE"
        : readsAsTotal                                 ? "reads as the total"
                                                       : "MISREAD";
    std::printf("%s\t%s\t%s\n", qPrintable(label), read.toUtf8().constData(), verdict);
    return readsAsTotal && (selectedWhole || !afterClick);
}

} // namespace

// Shows the total of each diameter and count given on the command line in the window's result
// box, reads it back from the box's pixels, and prints a line a total: the total, what was read,
// and whether that stands for the total. With --click first, each total is read a second time
// after a click into the box, which must have selected the whole total (the line's first field
// is then the total and " after a click"). Ends with status 1 when any does not read as its
// total. It runs on the platform it is given, so the same check reads the box as Windows draws
// it, at any display scale, under Wine. With QUILLOMET_PROBE_PICTURES set to a folder, it saves
// each box there as drawn, named after its line's first field, to look at a misreading.
int main(int argc, char *argv[])
{
    ChoosePlatform(argc, argv); // as the program chooses it, DirectWrite's text on Windows
    QApplication app(argc, argv);
    Form8 window;
    window.show();
    auto *diameter = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *count = window.findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto *result = window.findChild<QLineEdit *>(QStringLiteral("Text5"));
    auto *button = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    QStringList arguments = QApplication::arguments().mid(1);
    const bool click = !arguments.isEmpty() && arguments.first() == QStringLiteral("--click");
    if (click)
        arguments.removeFirst();
    int misread = 0;
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        diameter->setText(arguments[i]);
        count->setText(arguments[i + 1]);
        button->click();
        const QString total = result->text();
        misread += !ReadBack(result, total, false);
        if (!click)
            continue;
        result->setText(total);
        diameter->setFocus();
        Click(result);
        misread += !ReadBack(result, total + QStringLiteral(" after a click"), true);
    }
    return misread ? 1 : 0;
}
