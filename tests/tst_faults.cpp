// The real program where it cannot open its window, and the options it answers without one. Each
// failure ends with status 1 and the words that name what was tried, never with an abort and a
// core dump; the toolkit's own options reach the toolkit.
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifndef QUILLOMET_BINARY
#error "QUILLOMET_BINARY must name the program under test"
#endif

namespace {

// An X display number that no server on this machine has taken: neither its socket nor its lock
// file is there.
std::optional<int> UnservedDisplay()
{
    for (int number = 599; number > 400; --number)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return number;
    return std::nullopt;
}

QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

void EndProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

bool Matches(const QString &pattern, const QByteArray &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern))
        .match(QString::fromUtf8(text))
        .hasMatch();
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void cannotOpenWindow_data();
    void cannotOpenWindow();
    void toolkitOptionsReachTheToolkit();
    void ownOptions_data();
    void ownOptions();
};

void TestFaults::cannotOpenWindow_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value, on top of no display at all
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("errors"); // a pattern for the whole of standard error
    const QString aborted = QStringLiteral("(.*\n)*");
    QTest::newRow("no display named")
        << QStringList() << QStringList()
        << "quillomet: cannot open a window: no display is named: DISPLAY and WAYLAND_DISPLAY "
           "are not set\n";
    QTest::newRow("a platform plugin that is not installed")
        << QStringList {"QT_QPA_PLATFORM=bogus"} << QStringList()
        << "(.*\n)*.*Could not find the Qt platform plugin \"bogus\"(.*\n)*.*Available platform "
           "plugins are:.*xcb(.*\n)*";
    const std::optional<int> unserved = UnservedDisplay();
    if (!unserved)
        return;
    const QString display = QStringLiteral(":%1").arg(*unserved);
    QTest::newRow("a display nobody serves")
        << QStringList {"DISPLAY=" + display} << QStringList()
        << "(.*\n)*.*could not connect to display " + display + "\n(.*\n)*";
    // -display is the toolkit's: it wins over DISPLAY, and the message names it.
    QTest::newRow("-display naming a display nobody serves")
        << QStringList {"DISPLAY=" + display} << QStringList {"-display", display + ".0"}
        << "(.*\n)*.*could not connect to display " + display + "\\.0\n(.*\n)*";
}

void TestFaults::cannotOpenWindow()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, errors);
    QProcessEnvironment variables = WithoutDisplay();
    for (const QString &setting : environment)
        variables.insert(setting.section('=', 0, 0), setting.section('=', 1));

    // A core dump would land in the working directory, which starts empty.
    QTemporaryDir workingDirectory;
    QVERIFY(workingDirectory.isValid());
    QProcess program;
    program.setProcessEnvironment(variables);
    program.setWorkingDirectory(workingDirectory.path());
    program.start(QStringLiteral(QUILLOMET_BINARY), arguments);
    const auto endProgram = qScopeGuard([&program] { EndProcess(program); });
    QVERIFY2(program.waitForFinished(20000), "the program did not end without a window");

    const QByteArray said = program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort, so no core either
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(Matches(errors, said), said.constData());
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(QDir(workingDirectory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList());
}

// Options the program does not know of itself reach Qt, which takes its own in the forms it
// knows and leaves the rest: the window opens (here on the offscreen platform, which needs no
// display), is drawn, and stays open. That it is drawn the toolkit's painting log says.
void TestFaults::toolkitOptionsReachTheToolkit()
{
    QProcess program;
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert(
        QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLOMET_BINARY),
        {"-platform", "offscreen", "-style=fusion", "-qwindowtitle", "x", "--reverse",
            "-qwindowtitle=y", "bars.txt"});
    const auto endProgram = qScopeGuard([&program] { EndProcess(program); });
    QVERIFY(program.waitForStarted());
    QByteArray said;
    const QDeadlineTimer deadline(20000);
    while (!said.contains("Painting and flushing dirty top level")
        && program.state() == QProcess::Running && !deadline.hasExpired()) {
        program.waitForReadyRead(100);
        said += program.readAllStandardError();
    }
    QVERIFY2(program.state() == QProcess::Running,
        qPrintable(QStringLiteral("the program ended with status %1: %2")
                       .arg(program.exitCode())
                       .arg(QString::fromLocal8Bit(said.right(500)))));
    QVERIFY2(said.contains("Painting and flushing dirty top level"), "the window was not drawn");
}

void TestFaults::ownOptions_data()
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
}

void TestFaults::ownOptions()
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
    const QByteArray out = program.readAllStandardOutput();
    const QByteArray err = program.readAllStandardError();
    QVERIFY2(Matches(output, out), out.constData());
    QVERIFY2(Matches(errors, err), err.constData());
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
