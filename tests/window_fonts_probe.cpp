#include "app/platform_choice.h"
#include "window/form8.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

#include <cstdio>

// Prints the faces the window draws in, as the toolkit resolved them on the platform it runs on,
// a line each: the boxes' face and pixel size, the captions' face, and the tooltips' families once
// a box shows why its text is no number (its reasons are Chinese). The test under Wine runs it in
// prefixes of different fonts.
int main(int argc, char *argv[])
{
    ChoosePlatform(argc, argv); // as the program chooses it, DirectWrite's text on Windows
    QApplication app(argc, argv);
    Form8 window;
    window.show();
    auto *count = window.findChild<QLineEdit *>(QStringLiteral("Text2"));
    const QFontInfo box(count->font());
    std::printf("box\t%s\t%d\n", box.family().toUtf8().constData(), box.pixelSize());
    const QFontInfo caption(window.findChild<QLabel *>(QStringLiteral("Label5"))->font());
    std::printf("caption\t%s\n", caption.family().toUtf8().constData());
    count->setText(QStringLiteral("abc"));
    std::printf("tooltip\t%s\n", QToolTip::font().families().join(u',').toUtf8().constData());
    return 0;
}
