// Edits of a very long text in a box: the box lays the text out again on every edit, in a buffer
// of tens of megabytes, which the process keeps from one edit to the next instead of having the
// kernel zero and fault in all of its pages each time; and gives back once the long text is gone.
#include "proc_status.h"
#include "window/form8.h"
#include "window/layout_buffers.h"

#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <optional>

#if defined(__GLIBC__)
#include <sys/resource.h>
#endif

namespace {

// A million characters: the layout takes about 36 MB, some 8800 pages.
constexpr qsizetype kLongText = 1 << 20;

} // namespace

class TestLongTextEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutBufferIsKeptBetweenEdits();
    void memoryGoesBackWithTheLongText();

private:
    std::unique_ptr<Form8> m_window;
    QLineEdit *m_box = nullptr;
    std::optional<qint64> m_residentAtStart; // before any long text
};

void TestLongTextEdits::initTestCase()
{
#if !defined(__GLIBC__)
    QSKIP("the layout buffer is kept only where the C library is glibc");
#elif defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's allocator takes no glibc settings");
#endif
    m_window = std::make_unique<Form8>();
    m_window->show();
    KeepLayoutBuffers(m_window.get());
    m_box = m_window->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QVERIFY(m_box);
    QCoreApplication::processEvents();
    m_residentAtStart = ProcStatusKiB("VmRSS");
}

void TestLongTextEdits::layoutBufferIsKeptBetweenEdits()
{
#if defined(__GLIBC__)
    const QString ones(kLongText, u'1');
    const QString twos(kLongText, u'2');
    m_box->setText(ones);
    m_box->setText(twos);

    const auto minorFaults = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    };
    const long before = minorFaults();
    m_box->setText(ones);
    const long faults = minorFaults() - before;
    QCOMPARE(m_box->text().size(), kLongText);
    QVERIFY2(faults < 1000, qPrintable(QStringLiteral("%1 page faults in one edit").arg(faults)));
#endif
}

void TestLongTextEdits::memoryGoesBackWithTheLongText()
{
    if (!m_residentAtStart)
        QSKIP("/proc/self/status does not give the resident set here");

    m_box->setText(QString(kLongText, u'3'));
    m_box->setText(QString(kLongText, u'4'));
    const qint64 held = *ProcStatusKiB("VmRSS") - *m_residentAtStart;
    QVERIFY2(held > 30 * 1024, qPrintable(QStringLiteral("the long text holds %1 KiB").arg(held)));

    m_box->setText(QStringLiteral("18"));
    QCoreApplication::processEvents();
    const qint64 kept = *ProcStatusKiB("VmRSS") - *m_residentAtStart;
    QVERIFY2(kept < 8 * 1024,
        qPrintable(QStringLiteral("%1 KiB kept after the long text went").arg(kept)));
}

QTEST_MAIN(TestLongTextEdits)
#include "tst_long_text_edits.moc"
