// Which Qt platform the program asks for on Linux desktops, from their variables and a -platform
// of the user's, and where it finds nowhere to open its window. A null value stands for an unset
// variable.
#include "app/platform_choice.h"

#include <QTest>

#include <vector>

// Each row sets up the environment and a command line, calls ChoosePlatform once and checks its
// two results: the returned bool, whether there is somewhere to open the window, and what it
// leaves in QT_QPA_PLATFORM. That variable is both input and output, so it has to be set anew
// before every call. No window is opened.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void choosesPlatform_data();
    void choosesPlatform();
};

namespace {

// The null test keeps unset apart from empty: QByteArray("") is empty but not null, so it is put
// into the environment as an empty value.
void SetVariable(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

void TestPlatformChoice::choosesPlatform_data()
{
    QTest::addColumn<QByteArray>("userChoice");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QStringList>("arguments");
    // The value expected in QT_QPA_PLATFORM after the call; null means that nothing was chosen
    // there.
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("opens");

    const QByteArray unset;
    const QByteArray empty("");
    const QByteArray x(":0");
    const QByteArray wayland("wayland-0");
    const QStringList none;
    // Qt tries the names in a semicolon list from left to right, so wayland is used only if xcb
    // fails to start.
    QTest::newRow("Wayland desktop with Xwayland: X11 first, natively if X fails")
        << unset << x << wayland << none << QByteArray("xcb;wayland") << true;
    QTest::newRow("Wayland desktop without an X display: Qt's own choice")
        << unset << unset << wayland << none << unset << true;
    QTest::newRow("X11 desktop, even with a stale XDG_SESSION_TYPE: X11")
        << unset << x << unset << none << QByteArray("xcb") << true;
    QTest::newRow("user's wayland wins over the X display")
        << QByteArray("wayland") << x << wayland << none << QByteArray("wayland") << true;
    QTest::newRow("user's offscreen wins")
        << QByteArray("offscreen") << x << unset << none << QByteArray("offscreen") << true;
    // Qt takes the option with one dash or two; this row covers two, the last row one.
    QTest::newRow("user's -platform wins, and Qt reads it from the command line")
        << unset << x << wayland << QStringList {"--platform", "wayland"} << unset << true;
    QTest::newRow("empty QT_QPA_PLATFORM is no choice, as for Qt")
        << empty << x << wayland << none << QByteArray("xcb;wayland") << true;
    QTest::newRow("empty DISPLAY is no X display")
        << unset << empty << wayland << none << unset << true;
    QTest::newRow("no display at all: nowhere to open")
        << unset << unset << unset << none << unset << false;
    QTest::newRow("no display, but a platform named with -platform: Qt's to judge")
        << unset << unset << unset << QStringList {"-platform", "offscreen"} << unset << true;
}

void TestPlatformChoice::choosesPlatform()
{
    QFETCH(QByteArray, userChoice);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platform);
    QFETCH(bool, opens);
    // All three are written for every row, unset ones included, so neither the tester's desktop
    // nor the row before shows through.
    SetVariable("QT_QPA_PLATFORM", userChoice);
    SetVariable("DISPLAY", display);
    SetVariable("WAYLAND_DISPLAY", waylandDisplay);
    // The same for all rows: in the X11 row it contradicts the displays, and xcb must still be
    // chosen.
    qputenv("XDG_SESSION_TYPE", "wayland");

    // The program's name fills argv[0], as in main, so the arguments start at index 1.
    std::vector<QByteArray> words {"quillomet"};
    for (const QString &argument : arguments)
        words.push_back(argument.toUtf8());
    // These pointers borrow the bytes held in words, which must stay alive and unchanged until the
    // call returns.
    std::vector<const char *> argv;
    argv.reserve(words.size());
    for (const QByteArray &word : words)
        argv.push_back(word.constData());

    QCOMPARE(ChoosePlatform(int(argv.size()), argv.data()), opens);

    // Unset and empty both pass here, since both leave the choice to Qt.
    if (platform.isNull())
        QVERIFY2(qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"), qgetenv("QT_QPA_PLATFORM"));
    else
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform);
}

// No application object is created, so no platform plugin is loaded and the rows run without a
// display.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platform_choice.moc"
