/*
 * Gives screen readers a view of the number boxes that is read from the line edit anew at each
 * call, with no copy of text or selection kept. Qt asks the factory about an object; it wraps a
 * number box in the text and editing interfaces and an announcer in a plain notification, and
 * leaves other objects alone. Offsets count from the start of the box's text, and an end offset
 * lies just past the last character meant. Inserting and deleting are both done as replacements.
 */
#include "window/box_accessible.h"

#include "window/announcer.h"
#include "window/number_box.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace {

// A box's text for screen readers: its whole value on one line, as it is typed.
class BoxAccessible final : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit BoxAccessible(QLineEdit *box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as void *, so the cast to the exact base must come first: with
        // several bases, their addresses within this object differ.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        switch (type) {
        case QAccessible::Value:
            return box()->text();
        case QAccessible::Description:
            // The reason alone: the toolkit's fallback to the tooltip would read the value again.
            return box()->accessibleDescription();
        default:
            return QAccessibleWidget::text(type);
        }
    }

    void setText(QAccessible::Text type, const QString &text) override
    {
        // QLineEdit::setText changes a read-only box too, so the check has to be made here.
        if (type == QAccessible::Value && !box()->isReadOnly())
            box()->setText(text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !box()->isReadOnly();
        state.readOnly = box()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // One run, without attributes of its own, over the whole text.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && box()->hasSelectedText()) {
            *startOffset = box()->selectionStart();
            *endOffset = box()->selectionEnd();
        }
    }

    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }

    void addSelection(int startOffset, int endOffset) override
    {
        // A line edit holds one selection, so adding one replaces what was selected.
        setSelection(0, startOffset, endOffset);
    }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            box()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The line edit wants a start and a length: offsets 2 and 5 become start 2, length 3.
        if (selectionIndex == 0)
            box()->setSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        // A reversed range must stop here: offsets 3 and 2 would give mid() a length of -1, which
        // means all the text from 3 on.
        if (startOffset > endOffset)
            return {};
        return box()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return static_cast<int>(box()->text().size()); }

    // On the screen, as laid out from the text's start, which a box shows unless it is being
    // edited past its width.
    QRect characterRect(int offset) const override
    {
        const QString text = box()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(box()->font());
        const QRect room = TextRect(box());
        // The character starts where the text before it ends: for offset 2 in "508.92", the width
        // of "50" from the room's left edge.
        const int left = room.left() + metrics.horizontalAdvance(text.left(offset));
        const QRect character(
            left, room.top(), metrics.horizontalAdvance(text.at(offset)), room.height());
        return QRect(box()->mapToGlobal(character.topLeft()), character.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = box()->mapFromGlobal(point);
        // cursorPositionAt gives the nearest position even for a point outside, so the box's
        // bounds are tested first.
        return box()->rect().contains(local) ? box()->cursorPositionAt(local) : -1;
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Each caret move scrolls the box to the caret, so the start goes last: it stays in view
        // when the range is wider than the box.
        box()->setCursorPosition(endIndex);
        box()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }

    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (box()->isReadOnly())
            return;
        // The end is exclusive: in "18", replacing 1 to 2 with "6" gives "16". Equal offsets
        // insert, and an empty text deletes.
        box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The cast holds because the constructor takes nothing but a QLineEdit.
    QLineEdit *box() const { return static_cast<QLineEdit *>(widget()); }
};

QAccessibleInterface *BoxAccessibles(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<NumberBox *>(object))
        return new BoxAccessible(box);
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    // Null lets Qt go on to the factories installed earlier and its own interfaces.
    return nullptr;
}

} // namespace

void UseBoxAccessibles()
{
    QAccessible::installFactory(BoxAccessibles); // once: Qt keeps a factory installed once
}
