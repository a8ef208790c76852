// Edits of a very long text in a box: the box lays the text out again on every edit, in a buffer
// of tens of megabytes, which the process keeps from one edit to the next instead of having the
// kernel zero and fault in all of its pages each time.
#include "window/form8.h"
#include "window/layout_buffers.h"

#include <QLineEdit>
#include <QTest>

#include <cstdlib>

#if defined(__GLIBC__)
#include <sys/resource.h>
#endif

class TestLongTextEdits : public QObject
{
    Q_OBJECT

private slots:
    void layoutBufferIsKeptBetweenEdits();
};

void TestLongTextEdits::layoutBufferIsKeptBetweenEdits()
{
#if !defined(__GLIBC__)
    QSKIP("the layout buffer is kept only where the C library is glibc");
#elif defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's allocator takes no glibc settings");
#else
    Form8 window;
    window.show();
    KeepLayoutBuffers();
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    QVERIFY(box);

    // A million characters: the layout takes about 36 MB, some 8800 pages.
    const QString ones(1 << 20, u'1');
    const QString twos(1 << 20, u'2');
    box->setText(ones);
    box->setText(twos);

    const auto minorFaults = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    };
    const long before = minorFaults();
    box->setText(ones);
    const long faults = minorFaults() - before;
    QCOMPARE(box->text().size(), ones.size());
    QVERIFY2(faults < 1000, qPrintable(QStringLiteral("%1 page faults in one edit").arg(faults)));
#endif
}

QTEST_MAIN(TestLongTextEdits)
#include "tst_long_text_edits.moc"
