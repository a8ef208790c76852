#include "app/platform_choice.h"
#include "tests/drawn_text.h"
#include "tests/total_reading.h"
#include "window/form8.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

// Shows the total of each diameter and count given on the command line in the window's result
// box, reads it back from the box's pixels, and prints a line a total: the total, what was read,
// and whether that stands for the total. Ends with status 1 when any does not. It runs on the
// platform it is given, so the same check reads the box as Windows draws it, at any display
// scale, under Wine. With QUILLOMET_PROBE_PICTURES set to a folder, it saves each box there as
// drawn, named after its total, to look at a misreading.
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
    const QStringList arguments = QApplication::arguments();
    int misread = 0;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        diameter->setText(arguments[i]);
        count->setText(arguments[i + 1]);
        button->click();
        const QString total = result->text();
        const QImage drawn = result->grab().toImage();
        result->clear();
        // The frame is the same in both pictures: only the total's glyphs differ.
        const QImage empty = result->grab().toImage();
        const QString read = ReadDrawnNumber(drawn, empty, drawn.rect(), result->font());
        if (const QString folder = qEnvironmentVariable("QUILLOMET_PROBE_PICTURES");
            !folder.isEmpty())
            drawn.save(QStringLiteral("%1/%2.png").arg(folder, total));
        const bool readsAsTotal = ReadsAs(read.toStdString(), total.toDouble());
        misread += !readsAsTotal;
        std::printf("%s\t%s\t%s\n", qPrintable(total), read.toUtf8().constData(),
            readsAsTotal ? "reads as the total" : "MISREAD");
    }
    return misread ? 1 : 0;
}
