// Faults around the real program that must end it cleanly, each with one line on standard error
// and status 1: no display to open, and the X server going away at any moment under it. And the
// options that answer without a display.
#include "x11_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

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

QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Starts the program in a working directory of its own, where a core dump would land.
void StartIn(QProcess &program, const QProcessEnvironment &environment, const QString &directory)
{
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(directory);
    program.start(QStringLiteral(QUILLOMET_BINARY), {});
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
    void serverKilledAtAnyMomentEndsCleanly();
    void optionsNeedNoDisplay_data();
    void optionsNeedNoDisplay();
};

void TestFaults::noDisplayEndsWithOneLine_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("line"); // a pattern
    const std::optional<int> unserved = UnservedDisplay();
    const QString cannot = QStringLiteral("quillomet: cannot open a window: ");
    QTest::newRow("no display named, no platform chosen")
        << QString() << QString()
        << cannot + QStringLiteral("no display is named: DISPLAY and WAYLAND_DISPLAY are not set");
    if (unserved)
        QTest::newRow("a display nobody serves")
            << QStringLiteral(":%1").arg(*unserved) << QString()
            << cannot + QStringLiteral("the display :%1 could not be reached").arg(*unserved);
    QTest::newRow("a platform plugin that is not installed") << QString() << QStringLiteral("bogus")
                                                             << cannot
            + QStringLiteral("the Qt platform plugin \"bogus\" is not installed \\(installed: "
                             "[^)]*xcb[^)]*\\)");
}

void TestFaults::noDisplayEndsWithOneLine()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QString, line);
    QProcessEnvironment environment = WithoutDisplay();
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);

    // A core dump would land in the working directory, which starts empty.
    QTemporaryDir workingDirectory;
    QVERIFY(workingDirectory.isValid());
    QProcess program;
    StartIn(program, environment, workingDirectory.path());
    const auto endProgram = qScopeGuard([&program] { EndProcess(program); });
    QVERIFY(program.waitForStarted());
    QVERIFY2(program.waitForFinished(20000), "the program did not end without a display");

    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no signal, so no core either
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(line + '\n'))
                 .match(errors)
                 .hasMatch(),
        qPrintable(errors));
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

// The server is killed at moments spread over the program's start, its first drawing and its idle
// time: while the toolkit connects and reads the screens (where it can read a reply that never
// came), while the window is made and mapped, and once it waits for input. Every run must end with
// one line and status 1, never by a signal.
void TestFaults::serverKilledAtAnyMomentEndsCleanly()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    // A number of its own, far from those that servers choosing their own take: a server of
    // another test must not come up on it between the kill and the program's connection.
    const std::optional<int> number = UnservedDisplay();
    if (!number)
        QSKIP("every display number tried is served");
    QTemporaryDir workingDirectory; // for a core dump, should there be one
    QVERIFY(workingDirectory.isValid());
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), workingDirectory.path());
    const QString display = QStringLiteral(":%1").arg(*number);
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QRegularExpression oneLine(QRegularExpression::anchoredPattern(
        QStringLiteral("quillomet: (the display %1 has gone away|cannot open a window: the display "
                       "%1 (could not be reached|went away while the window was being opened))\n")
            .arg(display)));

    constexpr int kRuns = 60;
    QMap<QString, int> ends;
    for (int run = 0; run < kRuns; ++run) {
        // Dense over the start, where the toolkit's window of danger is, then sparser.
        const int delayMs = run < 40 ? run * 2 : 80 + (run - 40) * 15;
        QProcess server;
        const auto endServer = qScopeGuard([&server] { EndProcess(server); });
        QVERIFY2(StartXvfb(server, number), "Xvfb did not start");

        QProcess program;
        StartIn(program, environment, workingDirectory.path());
        const auto endProgram = qScopeGuard([&program] { EndProcess(program); });
        QVERIFY(program.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(delayMs));
        QVERIFY(::kill(static_cast<pid_t>(server.processId()), SIGKILL) == 0);
        QVERIFY(server.waitForFinished(10000));

        QVERIFY2(program.waitForFinished(20000),
            qPrintable(QStringLiteral("run %1: the program still runs after its server was "
                                      "killed at %2 ms")
                           .arg(run)
                           .arg(delayMs)));
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        const QString what =
            QStringLiteral("run %1, killed at %2 ms: %3 %4, said: %5")
                .arg(run)
                .arg(delayMs)
                .arg(program.exitStatus() == QProcess::CrashExit ? "crashed" : "status")
                .arg(program.exitCode())
                .arg(errors);
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(what));
        QVERIFY2(program.exitCode() == 1, qPrintable(what));
        QVERIFY2(oneLine.match(errors).hasMatch(), qPrintable(what));
        ++ends[errors.trimmed()];
    }
    QCOMPARE(QDir(workingDirectory.path()).entryList(QDir::Files), QStringList());
    for (auto end = ends.cbegin(); end != ends.cend(); ++end)
        qInfo("%d runs: %s", end.value(), qPrintable(end.key()));
}

void TestFaults::optionsNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // patterns
    QTest::addColumn<QString>("errors");
    QTest::newRow("--version") << QStringList {"--version"} << 0 << "Quillomet \\d+\\.\\d+\\.\\d+\n"
                               << "";
    QTest::newRow("--help")
        << QStringList {"--help"} << 0
        << "Usage: quillomet \\[OPTION\\]\\.\\.\\.\n(.*\n)*.*--version.*\n(.*\n)*"
        << "";
    QTest::newRow("-h, after an option of the toolkit")
        << QStringList {"-style", "fusion", "-h"} << 0 << "Usage: quillomet (.*\n)+"
        << "";
    QTest::newRow("unknown option")
        << QStringList {"--versoin"} << 2 << ""
        << "quillomet: unknown option '--versoin' \\(see quillomet --help\\)\n";
    QTest::newRow("an argument") << QStringList {"bars.txt"} << 2 << ""
                                 << "quillomet: unexpected argument 'bars.txt' .*\n";
    QTest::newRow("a toolkit option without its value")
        << QStringList {"-platform"} << 2 << ""
        << "quillomet: missing value after '-platform' .*\n";
}

void TestFaults::optionsNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.start(QStringLiteral(QUILLOMET_BINARY), arguments);
    const auto endProgram = qScopeGuard([&program] { EndProcess(program); });
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const auto matches = [](const QString &pattern, const QByteArray &text) {
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern))
            .match(QString::fromUtf8(text))
            .hasMatch();
    };
    const QByteArray out = program.readAllStandardOutput();
    const QByteArray err = program.readAllStandardError();
    QVERIFY2(matches(output, out), out.constData());
    QVERIFY2(matches(errors, err), err.constData());
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
