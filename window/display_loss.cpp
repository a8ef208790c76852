#include "window/display_loss.h"

#include <QByteArray>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What the crash handler needs, ready before any crash: it may only call functions that are safe
// in a signal handler.
struct DisplayServer
{
    bool watched = false;
    sockaddr_un addresses[2] {}; // an X server listens on an abstract socket and on a file
    socklen_t lengths[2] {};
    int addressCount = 0;
    char line[160] {};
};

DisplayServer g_xServer;
DisplayServer g_waylandServer;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS};
struct sigaction g_previousActions[std::size(kCrashSignals)];
bool g_handlersInstalled = false;

void AddAddress(DisplayServer &server, const QByteArray &path, bool abstract)
{
    sockaddr_un &address = server.addresses[server.addressCount];
    const int offset = abstract ? 1 : 0; // an abstract name starts with a zero byte
    if (path.size() + offset >= int(sizeof(address.sun_path)))
        return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + offset, path.constData(), std::size_t(path.size()));
    server.lengths[server.addressCount] =
        socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(offset + path.size()));
    ++server.addressCount;
}

void SetLine(DisplayServer &server, const QByteArray &description)
{
    std::snprintf(
        server.line, sizeof(server.line), "quillomet: %s has gone away\n", description.constData());
}

// Only a display on this machine: ":0", ":0.1", "unix:0".
void NoteXServer()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    if (colon < 0)
        return;
    const QByteArray host = display.left(colon);
    if (!host.isEmpty() && host != "unix")
        return;
    QByteArray number = display.mid(colon + 1);
    number.truncate(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
    bool isNumber = false;
    number.toUInt(&isNumber);
    if (!isNumber)
        return;
    const QByteArray path = "/tmp/.X11-unix/X" + number;
    AddAddress(g_xServer, path, true);
    AddAddress(g_xServer, path, false);
    SetLine(g_xServer, "the display " + display);
    g_xServer.watched = g_xServer.addressCount > 0;
}

void NoteWaylandServer()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return;
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtimeDirectory = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeDirectory.isEmpty())
            return;
        path = runtimeDirectory + '/' + name;
    }
    AddAddress(g_waylandServer, path, false);
    SetLine(g_waylandServer, "the Wayland display " + name);
    g_waylandServer.watched = g_waylandServer.addressCount > 0;
}

bool Reached(const DisplayServer &server)
{
    for (int i = 0; i < server.addressCount; ++i) {
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return true; // no way to tell: count it as there
        const bool reached =
            ::connect(
                probe, reinterpret_cast<const sockaddr *>(&server.addresses[i]), server.lengths[i])
            == 0;
        ::close(probe);
        if (reached)
            return true;
    }
    return false;
}

// A server that is being killed may still take a connection for a moment after the program's
// own has broken, so a server that answers is asked again a few times before it counts as there.
bool Unreachable(const DisplayServer &server)
{
    if (!server.watched)
        return false;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!Reached(server))
            return true;
        const timespec pause {0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

void WriteLine(const char *line)
{
    const ssize_t written = ::write(STDERR_FILENO, line, std::strlen(line));
    static_cast<void>(written); // nothing is left to do if even this fails
}

void RestorePreviousHandlers()
{
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &g_previousActions[i], nullptr);
    g_handlersInstalled = false;
}

void OnCrash(int signal)
{
    for (const DisplayServer *server : {&g_xServer, &g_waylandServer}) {
        if (Unreachable(*server)) {
            WriteLine(server->line);
            ::_exit(1);
        }
    }
    // A fault of the program's own: the handler from before (a core dump by default, or a
    // sanitizer's report) takes it, once this one returns.
    RestorePreviousHandlers();
    ::raise(signal);
}

int OnXlibIoError(void *)
{
    WriteLine(g_xServer.line);
    ::_exit(1);
}

// Xlib reports a connection lost while it opens the display in lines of its own, and exits; the
// toolkit sets its own report only once the display is open. So where the toolkit is going to
// use X, Xlib (which it would load anyway) gets the program's report first.
void ReportXlibConnectionLossFirst()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!g_xServer.watched
        || (platform.isEmpty() ? qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                               : !platform.startsWith("xcb")))
        return;
    void *xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!xlib)
        return;
    using IoErrorHandler = int (*)(void *);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    if (const auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler")))
        set(OnXlibIoError);
}

} // namespace

void WatchForLostDisplay()
{
    // A write to a display connection whose server has gone must fail, and be reported as such,
    // not end the program by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    NoteXServer();
    NoteWaylandServer();
    ReportXlibConnectionLossFirst();
    if (!g_xServer.watched && !g_waylandServer.watched)
        return;
    struct sigaction action
    {
    };
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        ::sigaction(kCrashSignals[i], &action, &g_previousActions[i]);
    g_handlersInstalled = true;
}

void WatchOnlyDisplayOf(const QString &platformName)
{
    if (platformName != QLatin1String("xcb"))
        g_xServer.watched = false;
    if (!platformName.startsWith(QLatin1String("wayland")))
        g_waylandServer.watched = false;
    if (g_handlersInstalled && !g_xServer.watched && !g_waylandServer.watched)
        RestorePreviousHandlers();
}

bool WatchedDisplayIsGone()
{
    return Unreachable(g_xServer) || Unreachable(g_waylandServer);
}

bool IsLostDisplayWarning(const QString &text)
{
    return text.startsWith(QLatin1String("The X11 connection broke"))
        || text.startsWith(QLatin1String("The Wayland connection broke"));
}

void EndForLostDisplay(const QString &warning)
{
    const bool wayland = warning.startsWith(QLatin1String("The Wayland"))
        || (!warning.startsWith(QLatin1String("The X11")) && Unreachable(g_waylandServer));
    const DisplayServer &server = wayland ? g_waylandServer : g_xServer;
    if (server.line[0])
        WriteLine(server.line);
    else
        WriteLine(wayland ? "quillomet: the Wayland display has gone away\n"
                          : "quillomet: the display has gone away\n");
    std::_Exit(1);
}
