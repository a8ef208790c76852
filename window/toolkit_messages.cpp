/*
 * Routes Qt's messages through a plain handler function that shares one heap-allocated state with
 * the ToolkitMessages object. While the state is holding, messages queue up, and a fatal one
 * becomes a single line whose reason is sought in that queue before the process ends. Release
 * replays the queue in order, after which messages pass straight to the handler that was installed
 * before. Since the state hangs on a single global pointer, one ToolkitMessages at most may live
 * at a time.
 */
#include "window/toolkit_messages.h"

#include "window/display_loss.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct HeldMessage
{
    QtMsgType type;
    // A copy, because the pointer in the message context need not outlive the handler call.
    QByteArray category;
    QString text;
};

// A message handler is a plain function: what it keeps lives here, for the one ToolkitMessages.
struct HandlerState
{
    QtMessageHandler standardHandler = nullptr;
    bool holding = true;
    std::vector<HeldMessage> held;
};
HandlerState *g_state = nullptr;

// Gives the pattern's first group, or an empty string when nothing matches, which callers test
// for.
QString Captured(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern).match(text).captured(1);
}

// Why the window could not be opened, read from what the toolkit said before it gave up.
QString StartFailureReason(const QString &fatalText)
{
    // From "Available platform plugins are: xcb, offscreen." this takes "xcb, offscreen".
    QString plugins =
        Captured(fatalText, QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
    for (const HeldMessage &message : g_state->held) {
        const QString missing = Captured(
            message.text, QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
        if (!missing.isEmpty())
            return QStringLiteral("the Qt platform plugin \"%1\" is not installed%2")
                .arg(missing,
                    plugins.isEmpty() ? QString()
                                      : QStringLiteral(" (installed: %1)").arg(plugins));
    }
    // Reached only when no held message names a missing plugin: each cause is sought through the
    // whole queue before the next, so the order of these loops, not of the messages, decides the
    // reason.
    for (const HeldMessage &message : g_state->held) {
        if (message.text.startsWith(QLatin1String("could not connect to display"))) {
            const QString display = qEnvironmentVariable("DISPLAY");
            if (display.isEmpty())
                return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                    ? QStringLiteral("no display is named: DISPLAY and WAYLAND_DISPLAY are not set")
                    : QStringLiteral("no X display is named: DISPLAY is not set");
            return QStringLiteral("the display %1 could not be reached").arg(display);
        }
        if (message.text.startsWith(QLatin1String("Failed to create wl_display"))) {
            const QString display =
                qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
            return QStringLiteral("the Wayland display %1 could not be reached").arg(display);
        }
    }
    if (WatchedDisplayIsGone())
        return QStringLiteral("the display %1 went away while the window was being opened")
            .arg(qEnvironmentVariable("DISPLAY"));
    for (const HeldMessage &message : g_state->held) {
        const QString failed = Captured(
            message.text, QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
        if (!failed.isEmpty())
            return QStringLiteral("the Qt platform plugin \"%1\" could not be started").arg(failed);
    }
    // No known cause was found, so the first line of the fatal text stands in.
    return fatalText.section(QLatin1Char('\n'), 0, 0);
}

// Once the window is up, what the platform plugin warns of after its display has gone follows
// from that loss. Only its warnings are weighed so: asking whether the display is still there
// takes a probe of its socket, and no other warning should wait for that.
bool FollowsLostDisplay(const QMessageLogContext &context, const QString &text)
{
    if (IsLostDisplayWarning(text))
        return true;
    // Seven is the length of "qt.qpa."; the probe comes last so that && skips it for other
    // messages.
    return !g_state->holding && context.category
        && std::strncmp(context.category, "qt.qpa.", 7) == 0 && WatchedDisplayIsGone();
}

void Handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg && FollowsLostDisplay(context, text))
        EndForLostDisplay(text);
    if (g_state->holding) {
        if (type == QtFatalMsg) {
            const QByteArray line =
                "quillomet: cannot open a window: " + StartFailureReason(text).toLocal8Bit() + '\n';
            std::fputs(line.constData(), stderr);
            // Ends here because Qt aborts once a handler returns from a fatal message; _Exit also
            // skips static destructors and atexit handlers.
            std::_Exit(1);
        }
        g_state->held.push_back({type, context.category, text});
        return;
    }
    g_state->standardHandler(type, context, text);
}

} // namespace

ToolkitMessages::ToolkitMessages()
{
    // Must exist before the handler is installed, as Handle reads it without a null check.
    g_state = new HandlerState;
    g_state->standardHandler = qInstallMessageHandler(Handle);
}

ToolkitMessages::~ToolkitMessages()
{
    // Put back before the state goes, so no later message reaches Handle with a dead pointer.
    qInstallMessageHandler(g_state->standardHandler);
    delete g_state;
    g_state = nullptr;
}

void ToolkitMessages::Release()
{
    // Cleared before the loop: a message raised during the replay then goes straight out instead
    // of growing the vector being walked.
    g_state->holding = false;
    for (const HeldMessage &message : g_state->held) {
        // File, line and function were not kept, so the replay passes none.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        g_state->standardHandler(message.type, context, message.text);
    }
    g_state->held.clear();
}
