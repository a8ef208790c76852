// The real program on a real X server that the test starts itself: it opens its window, and
// closing that window ends it with status 0.
#include "x11_session.h"

#include <QScopeGuard>

#ifndef QUILLOMET_BINARY
#error "QUILLOMET_BINARY must name the program under test"
#endif

// Starts the program as a child process on an X server of its own and watches it from outside
// through a separate Xlib connection. initTestCase starts the server in m_server and keeps its
// display name in m_display, which the test needs both for its own connection and for the program.
// cleanupTestCase stops the server at the end.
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
    const std::optional<QString> display = StartXvfb(m_server);
    // A machine without Xvfb skips the test, while an installed server that does not start fails
    // it.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    QVERIFY2(display, "Xvfb did not start");
    m_display = *display;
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
    Display *display = OpenWatchingDisplay(m_display);
    QVERIFY(display);
    const auto closeDisplay = qScopeGuard([display] { XCloseDisplay(display); });

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    StartOnDisplay(program, QStringLiteral(QUILLOMET_BINARY), m_display);
    QVERIFY(program.waitForStarted());
    // A failed QVERIFY returns early, so guards do the cleanup. They run in reverse order of
    // declaration: the program ends before the display connection closes.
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
    // With an empty event mask the X server sends the event to the client that created the window,
    // here the program.
    XSendEvent(display, window, False, NoEventMask, &close);
    // Xlib buffers its requests and the wait below does not touch Xlib, so without the flush the
    // close message could stay unsent until the wait times out.
    XFlush(display);

    QVERIFY2(program.waitForFinished(5000), "the program did not end when its window closed");
    // The exit code has a meaning only after a normal exit, so a crash is ruled out first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestProgramXvfb)
#include "tst_program_xvfb.moc"
