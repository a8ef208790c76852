/*
 * Answers the command line and exits, or else readies the toolkit and runs the event loop of one
 * window.
 */
#include "window/command_line.h"
#include "window/display_loss.h"
#include "window/form8.h"
#include "window/platform_choice.h"
#include "window/toolkit_messages.h"
#include "window/toolkit_translation.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;

    // Qt reads QT_QPA_PLATFORM while QApplication is constructed; set later, it would have no
    // effect.
    ChoosePlatform();
    QApplication::setApplicationName(QStringLiteral("Quillomet"));
    QApplication::setDesktopFileName(QStringLiteral("org.quillomet.Quillomet"));

    ToolkitMessages messages;
    WatchForLostDisplay();
    QApplication app(argc, argv);
    TranslateToolkit();
    WatchOnlyDisplayOf(QGuiApplication::platformName());

    // Declared after app and so destroyed before it, as every widget must be.
    Form8 window;
    window.show();
    messages.Release();
    return app.exec();
}
