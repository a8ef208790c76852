#include "window/undo_limit.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace {

// Whether the key, reaching a line edit, changes its text. Undo and redo do too, but their
// history must stay whole for them; a bare modifier or a cursor move changes nothing.
bool EditsText(const QKeyEvent &key)
{
    if (key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo))
        return false;
    for (const QKeySequence::StandardKey edit :
        {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Delete, QKeySequence::Backspace,
            QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
            QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (key.matches(edit))
            return true;
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete)
        return true;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint()
        && !(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

bool EditsText(const QEvent &event)
{
    if (event.type() == QEvent::KeyPress)
        return EditsText(static_cast<const QKeyEvent &>(event));
    if (event.type() == QEvent::InputMethod) // what an input method commits, typed Chinese
        return !static_cast<const QInputMethodEvent &>(event).commitString().isEmpty();
    return false;
}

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
    // Before an edit reaches the box, so never in the middle of one; a selection waits for a
    // later edit, since setText would drop it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_edits >= kUndoEdits && EditsText(*event) && !m_box->hasSelectedText()) {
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
