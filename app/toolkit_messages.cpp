#include "app/toolkit_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>

namespace {

// Qt's own writer, which the handler below hands every message to.
QtMessageHandler toolkitWriter = nullptr;

void WriteThenEndOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    toolkitWriter(type, context, text);
    if (type == QtFatalMsg)
        std::_Exit(1);
}

} // namespace

void EndToolkitFailuresWithStatus1()
{
    // Qt 6 returns its default handler here, not null.
    toolkitWriter = qInstallMessageHandler(WriteThenEndOnFatal);
}
