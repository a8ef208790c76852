#include "window/form8.h"
#include "window/layout_buffers.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Only while QApplication starts: a message handler is a plain function.
std::vector<HeldMessage> *g_heldMessages = nullptr;

// While the toolkit starts, its messages wait; if it finds no display it gives up with a fatal
// message and an abort (a core dump). Say so in one line instead, and end with status 1.
void HoldStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fputs("quillomet: cannot open a window: no display could be opened\n", stderr);
        std::_Exit(1);
    }
    g_heldMessages->push_back({type, context.category, text});
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Quillomet"));
    QApplication::setDesktopFileName(QStringLiteral("org.quillomet.Quillomet"));

    std::vector<HeldMessage> heldMessages;
    g_heldMessages = &heldMessages;
    const QtMessageHandler standardHandler = qInstallMessageHandler(HoldStartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(standardHandler);
    g_heldMessages = nullptr;
    for (const HeldMessage &message : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }

    Form8 window;
    window.show();
    KeepLayoutBuffers(&window);
    return app.exec();
}
