// Which Qt platform the program asks for on Linux desktops, from their variables. A null value
// stands for an unset variable.
#include "window/platform_choice.h"

#include <QTest>

class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void choosesPlatform_data();
    void choosesPlatform();
};

namespace {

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
    QTest::addColumn<QByteArray>("platform");

    const QByteArray unset;
    const QByteArray empty("");
    QTest::newRow("Wayland desktop with Xwayland: X11 first, natively if X fails")
        << unset << QByteArray(":0") << QByteArray("wayland-0") << QByteArray("xcb;wayland");
    QTest::newRow("Wayland desktop without an X display: Qt's own choice")
        << unset << unset << QByteArray("wayland-0") << unset;
    QTest::newRow("X11 desktop, even with a stale XDG_SESSION_TYPE: X11")
        << unset << QByteArray(":0") << unset << QByteArray("xcb");
    QTest::newRow("user's wayland wins over the X display")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0")
        << QByteArray("wayland");
    QTest::newRow("user's offscreen wins")
        << QByteArray("offscreen") << QByteArray(":0") << unset << QByteArray("offscreen");
    QTest::newRow("empty QT_QPA_PLATFORM is no choice, as for Qt")
        << empty << QByteArray(":0") << QByteArray("wayland-0") << QByteArray("xcb;wayland");
    QTest::newRow("empty DISPLAY is no X display")
        << unset << empty << QByteArray("wayland-0") << unset;
}

void TestPlatformChoice::choosesPlatform()
{
    QFETCH(QByteArray, userChoice);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, platform);
    SetVariable("QT_QPA_PLATFORM", userChoice);
    SetVariable("DISPLAY", display);
    SetVariable("WAYLAND_DISPLAY", waylandDisplay);
    qputenv("XDG_SESSION_TYPE", "wayland");

    ChoosePlatform();

    if (platform.isNull())
        QVERIFY2(qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"), qgetenv("QT_QPA_PLATFORM"));
    else
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform);
}

QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platform_choice.moc"
