#pragma once

// What the tests of the real program need of an X server: one of their own, and the moment the
// program's window is mapped.
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <optional>

inline std::optional<QString> WindowTitle(Display *display, Window window)
{
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value)
        return std::nullopt;
    const QString title = QString::fromUtf8(
        reinterpret_cast<const char *>(property.value), static_cast<int>(property.nitems));
    XFree(property.value);
    return title;
}

// The top-level window with the given title once it is mapped, or 0 at the deadline. The
// display must have selected SubstructureNotify on its root window before the program started.
inline Window WaitForMappedWindow(
    Display *display, const QString &title, std::chrono::seconds limit)
{
    QDeadlineTimer deadline(limit);
    while (!deadline.hasExpired()) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && WindowTitle(display, event.xmap.window) == title)
                return event.xmap.window;
        }
        QTest::qWait(10);
    }
    return 0;
}

// Starts an Xvfb on the given display number, or on one it picks itself (-displayfd 1 writes the
// number on standard output once the server is ready) and returns that display's name, or nothing
// when it does not start.
inline std::optional<QString> StartXvfb(QProcess &server, std::optional<int> number = {})
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return std::nullopt;
    QStringList arguments {QStringLiteral("-displayfd"), QStringLiteral("1"),
        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")};
    if (number)
        arguments.prepend(QStringLiteral(":%1").arg(*number));
    server.start(xvfb, arguments);
    if (!server.waitForStarted())
        return std::nullopt;
    QDeadlineTimer deadline(std::chrono::seconds(10));
    while (!server.canReadLine() && !deadline.hasExpired())
        server.waitForReadyRead(100);
    if (!server.canReadLine())
        return std::nullopt;
    return QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
}

// A connection that hears of every top-level window created from now on, or null.
inline Display *OpenWatchingDisplay(const QString &name)
{
    Display *display = XOpenDisplay(qPrintable(name));
    if (display) {
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
    }
    return display;
}

// Starts the program on the given X display, whatever platform the tests themselves run on.
inline void StartOnDisplay(QProcess &program, const QString &binary, const QString &display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(binary, {});
}
