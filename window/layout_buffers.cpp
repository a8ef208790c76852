#include "window/layout_buffers.h"

#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdlib> // says whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

// A box lays its whole text out on one line, in one buffer of about 36 bytes per character that
// it frees and takes again on every edit: 36 MB for a text of a million characters. glibc maps
// a buffer of over 32 MiB afresh each time and unmaps it on free, so the kernel zeroes and
// faults in all of its pages on every edit, which made an edit of such a text cost a fifth more
// than its length explains. Up to this size, buffers come from the heap instead, and the heap
// keeps up to as much free at its top, ready for the next edit.
constexpr int kKeptBufferBytes = 64 * 1024 * 1024;

// From this length on, a box's layout takes megabytes, and what the heap keeps of it once the
// text is gone is worth giving back.
constexpr qsizetype kLongTextChars = 64 * 1024;

// Gives the kept memory back to the system when the last long text of the window goes.
class LongTextWatch : public QObject
{
public:
    explicit LongTextWatch(QWidget *window)
        : QObject(window)
        , m_boxes(window->findChildren<QLineEdit *>())
    {
        for (QLineEdit *box : m_boxes)
            connect(box, &QLineEdit::textChanged, this, &LongTextWatch::OnTextChanged);
    }

private:
    void OnTextChanged(const QString &text)
    {
        if (text.size() >= kLongTextChars) {
            m_longTextSeen = true;
            return;
        }
        if (!m_longTextSeen || AnyBoxHoldsLongText())
            return;
        m_longTextSeen = false;
        // Once the box has laid its new text out and freed the long one's buffer.
        QTimer::singleShot(0, this, [] { malloc_trim(0); });
    }

    bool AnyBoxHoldsLongText() const
    {
        return std::ranges::any_of(
            m_boxes, [](const QLineEdit *box) { return box->text().size() >= kLongTextChars; });
    }

    QList<QLineEdit *> m_boxes;
    bool m_longTextSeen = false;
};

} // namespace

void KeepLayoutBuffers(QWidget *window)
{
    mallopt(M_MMAP_THRESHOLD, kKeptBufferBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptBufferBytes);
    new LongTextWatch(window);
}

#else

void KeepLayoutBuffers(QWidget *) { }

#endif
