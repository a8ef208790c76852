// Faults around the real program that must end it cleanly: no display to open, and the X server
// going away under a running window.
#include "x11_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <signal.h>

#ifndef QUILLOMET_BINARY
#error "QUILLOMET_BINARY must name the program under test"
#endif

namespace {

// A display number that no X server answers on, looked for from the top of the range that
// servers choosing their own number (-displayfd) reach last.
std::optional<int> UnservedDisplay()
{
    for (int number = 599; number > 400; --number) {
        const QByteArray name = ":" + QByteArray::number(number);
        Display *display = XOpenDisplay(name.constData());
        if (!display)
            return number;
        XCloseDisplay(display);
    }
    return std::nullopt;
}

void EndProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void noDisplayEndsWithOneLine_data();
    void noDisplayEndsWithOneLine();
    void serverGoingAwayEndsProgram_data();
    void serverGoingAwayEndsProgram();
};

void TestFaults::noDisplayEndsWithOneLine_data()
{
    QTest::addColumn<bool>("displayNamed");
    QTest::newRow("no display named, no platform chosen") << false;
    QTest::newRow("a display nobody serves") << true;
}

void TestFaults::noDisplayEndsWithOneLine()
{
    QFETCH(bool, displayNamed);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (displayNamed) {
        const std::optional<int> unserved = UnservedDisplay();
        if (!unserved)
            QSKIP("every display number tried is served");
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(*unserved));
    }

    // A core dump would land in the working directory, which starts empty.
    QTemporaryDir workingDirectory;
    QVERIFY(workingDirectory.isValid());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(workingDirectory.path());
    program.start(QStringLiteral(QUILLOMET_BINARY), {});
    const auto endProgram = qScopeGuard([&program] { EndProcess(program); });
    QVERIFY(program.waitForStarted());
    QVERIFY2(program.waitForFinished(20000), "the program did not end without a display");

    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no signal, so no core either
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
        QStringLiteral("quillomet: cannot open a window: no display could be opened\n"));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(QDir(workingDirectory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList());
}

void TestFaults::serverGoingAwayEndsProgram_data()
{
    QTest::addColumn<int>("serverSignal");
    QTest::newRow("server shuts down (SIGTERM)") << SIGTERM;
    QTest::newRow("server killed (SIGKILL)") << SIGKILL;
}

void TestFaults::serverGoingAwayEndsProgram()
{
    QFETCH(int, serverSignal);
    QProcess server;
    const auto endServer = qScopeGuard([&server] { EndProcess(server); });
    const std::optional<QString> started = StartXvfb(server);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    QVERIFY2(started, "Xvfb did not start");
    const QString displayName = *started;

    Display *display = OpenWatchingDisplay(displayName);
    QVERIFY(display);
    auto closeDisplay = qScopeGuard([display] { XCloseDisplay(display); });

    QProcess program;
    StartOnDisplay(program, QStringLiteral(QUILLOMET_BINARY), displayName);
    const auto endProgram = qScopeGuard([&program] { EndProcess(program); });
    QVERIFY(program.waitForStarted());
    QVERIFY2(
        WaitForMappedWindow(display, QStringLiteral("Quillomet"), std::chrono::seconds(20)) != 0,
        "the window did not appear");
    // This connection goes first: Xlib ends a process whose server vanishes under it.
    closeDisplay.dismiss();
    XCloseDisplay(display);

    QVERIFY(::kill(static_cast<pid_t>(server.processId()), serverSignal) == 0);
    QVERIFY2(server.waitForFinished(10000), "Xvfb did not end");
    QElapsedTimer sinceServerEnded;
    sinceServerEnded.start();
    const bool ended = program.waitForFinished(1000);
    const qint64 elapsed = sinceServerEnded.elapsed();
    const QByteArray errors = program.readAllStandardError();
    QVERIFY2(ended, "the program still runs 1 s after its X server ended");
    qInfo("the program ended %lld ms after its X server; it said: %s",
        static_cast<long long>(elapsed), errors.trimmed().replace('\n', " | ").constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() != 0, "the program ended with status 0 on a lost display");
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
