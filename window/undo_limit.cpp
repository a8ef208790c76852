#include "window/undo_limit.h"

#include <QEvent>
#include <QLineEdit>

namespace {

class UndoLimit : public QObject
{
public:
    explicit UndoLimit(QLineEdit *box)
        : QObject(box)
        , m_box(box)
    {
        connect(box, &QLineEdit::textChanged, this, [this] { ++m_edits; });
        box->installEventFilter(this);
    }

protected:
    // Before a key reaches the box, so never in the middle of an edit; a selection waits for a
    // later key, since setText would drop it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_edits >= kUndoEdits
            && !m_box->hasSelectedText()) {
            m_edits = 0;
            const int cursor = m_box->cursorPosition();
            // The same text again raises no textChanged, and clears the history.
            m_box->setText(m_box->text());
            m_box->setCursorPosition(cursor);
        }
        return false;
    }

private:
    QLineEdit *m_box;
    int m_edits = 0;
};

} // namespace

void LimitUndo(QLineEdit *box)
{
    new UndoLimit(box);
}
