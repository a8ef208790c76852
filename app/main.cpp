/*
 * Answers the options that need no window, then sets Qt up in a fixed order: platform and message
 * handler before QApplication, translation and tooltip style after it, the window last.
 */
#include "app/command_line.h"
#include "app/platform_choice.h"
#include "app/readable_tooltips.h"
#include "app/toolkit_messages.h"
#include "app/toolkit_translation.h"
#include "window/form8.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv)) // --help, --version
        return *status;
    if (!ChoosePlatform(argc, argv))
        return 1;
    EndToolkitFailuresWithStatus1();
    QApplication::setApplicationName(QStringLiteral("Quillomet"));
    QApplication::setDesktopFileName(QStringLiteral("org.quillomet.Quillomet"));
    QApplication app(argc, argv); // takes its own options (-platform, -display, -style, ...)
    TranslateToolkit();
    KeepToolTipsReadable();
    // Declared after app, so it is destroyed first, while QApplication still exists.
    Form8 window;
    window.show();
    return app.exec();
}
