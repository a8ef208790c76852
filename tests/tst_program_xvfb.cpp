// The real program on a real X server that the test starts itself: it opens its window, and
// closing that window ends it with status 0.
#include <QDeadlineTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <optional>

#ifndef QUILLOMET_BINARY
#error "QUILLOMET_BINARY must name the program under test"
#endif

namespace {

std::optional<QString> WindowTitle(Display *display, Window window)
{
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value)
        return std::nullopt;
    const QString title = QString::fromUtf8(
        reinterpret_cast<const char *>(property.value), static_cast<int>(property.nitems));
    XFree(property.value);
    return title;
}

// The mapped top-level window with the given title, waiting up to the deadline for it.
Window WaitForMappedWindow(Display *display, const QString &title, std::chrono::seconds limit)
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

} // namespace

class TestProgramXvfb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensAndClosesCleanly();

private:
    QProcess m_server;
    QString m_display;
};

void TestProgramXvfb::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed");
    // -displayfd 1: the server picks a free display and writes its number on standard output.
    m_server.start(xvfb,
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
            QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine(), 10000);
    m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
}

void TestProgramXvfb::cleanupTestCase()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
    }
}

void TestProgramXvfb::opensAndClosesCleanly()
{
    Display *display = XOpenDisplay(qPrintable(m_display));
    QVERIFY(display);
    const auto closeDisplay = qScopeGuard([display] { XCloseDisplay(display); });
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUILLOMET_BINARY), {});
    QVERIFY(program.waitForStarted());
    const auto endProgram = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    const Window window =
        WaitForMappedWindow(display, QStringLiteral("Quillomet"), std::chrono::seconds(20));
    QVERIFY2(window, "the window did not appear");
    XWindowAttributes attributes;
    QVERIFY(XGetWindowAttributes(display, window, &attributes));
    QCOMPARE(attributes.width, 356);
    QCOMPARE(attributes.height, 333);

    // What a window manager sends when the user closes the window.
    XEvent close {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);

    QVERIFY2(program.waitForFinished(5000), "the program did not end when its window closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestProgramXvfb)
#include "tst_program_xvfb.moc"
