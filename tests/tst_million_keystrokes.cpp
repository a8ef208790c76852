// A million keystrokes in one run of the window: the memory the process needs stays flat.
#include "proc_status.h"
#include "window/form8.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <optional>

// Under AddressSanitizer freed blocks wait in its quarantine, and the resident set grows with the
// allocator's caches instead of the window's memory; without the quarantine it measures the
// window again. An ASAN_OPTIONS in the environment still decides.
#ifdef __SANITIZE_ADDRESS__
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=0";
}
#endif

class TestMillionKeystrokes : public QObject
{
    Q_OBJECT

private slots:
    void memoryStaysFlat();
};

void TestMillionKeystrokes::memoryStaysFlat()
{
    if (!ProcStatusKiB("VmHWM"))
        QSKIP("/proc/self/status does not give the peak resident set here");
    Form8 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    QVERIFY(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);

    constexpr int kKeystrokes = 1'000'000;
    constexpr int kWindow = 100'000;
    qint64 peakAfterFirst = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kKeystrokes; ++i) {
        // Type a character, then take it back: digits that keep the box valid, and now and then
        // characters that make it invalid and mark it.
        static constexpr Qt::Key kDigits[] = {Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4,
            Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
        if (i % 2 == 1)
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (i % 20 == 0)
            QTest::keyClick(box, Qt::Key_X);
        else if (i % 14 == 0)
            QTest::keyClick(box, Qt::Key_Period);
        else
            QTest::keyClick(box, kDigits[(i / 2) % 10]);
        if (i % 1000 == 999)
            QCoreApplication::processEvents(); // what the event loop does between real keys
        if (i + 1 == kWindow)
            peakAfterFirst = *ProcStatusKiB("VmHWM");
    }
    const qint64 peakAtEnd = *ProcStatusKiB("VmHWM");
    qInfo("%d keystrokes in %lld ms; peak resident %lld KiB after the first %d, %lld KiB at the "
          "end",
        kKeystrokes, static_cast<long long>(clock.elapsed()),
        static_cast<long long>(peakAfterFirst), kWindow, static_cast<long long>(peakAtEnd));
    QCOMPARE(box->text(), QStringLiteral("18"));
    QVERIFY2(peakAtEnd - peakAfterFirst < 1024,
        qPrintable(QStringLiteral("the peak resident set grew by %1 KiB")
                       .arg(peakAtEnd - peakAfterFirst)));
}

QTEST_MAIN(TestMillionKeystrokes)
#include "tst_million_keystrokes.moc"
