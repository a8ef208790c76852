#include "app/toolkit_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

[[maybe_unused]] void WriteMessage(
    QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}

} // namespace

void EndToolkitFailuresWithStatus1()
{
#if !defined(Q_OS_WIN)
    // On Windows the toolkit's own handler writes to the debugger, for a program with no console,
    // and there is no display to miss.
    qInstallMessageHandler(WriteMessage);
#endif
}
