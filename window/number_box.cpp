#include "window/number_box.h"

#include "window/message_font.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// While it lives, the boxes' selection and caret moves go to no screen reader: those that come
// with a move of the focus, which screen readers present with the focus itself.
class UntoldMoves
{
public:
    UntoldMoves()
        : m_told(QAccessible::installUpdateHandler([](QAccessibleEvent *) {}))
    { }
    ~UntoldMoves() { QAccessible::installUpdateHandler(m_told); }
    UntoldMoves(const UntoldMoves &) = delete;
    UntoldMoves &operator=(const UntoldMoves &) = delete;

private:
    QAccessible::UpdateHandler m_told;
};

} // namespace

NumberBox::NumberBox(QWidget *parent)
    : QLineEdit(parent)
{
    // As the system's own text boxes draw numbers.
    setFont(MessageFont());
}

void NumberBox::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // The third press of a triple-click selects the whole number too.
    if (event->button() == Qt::LeftButton && WholeNumberSelected())
        SelectWholeNumber(event);
    else
        m_selectedWholeAt.reset();
}

void NumberBox::mouseMoveEvent(QMouseEvent *event)
{
    // The toolkit selects from the start of the text to the mouse at any move of a held button:
    // the shake of a click would leave the number's first digits selected.
    if (m_selectedWholeAt) {
        const int moved = (event->position().toPoint() - *m_selectedWholeAt).manhattanLength();
        if (moved < QApplication::startDragDistance())
            return;
        m_selectedWholeAt.reset();
    }
    QLineEdit::mouseMoveEvent(event);
}

void NumberBox::mouseReleaseEvent(QMouseEvent *event)
{
    m_selectedWholeAt.reset();
    QLineEdit::mouseReleaseEvent(event);
}

void NumberBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The toolkit's own handling first: it arms the triple-click.
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        SelectWholeNumber(event);
}

void NumberBox::SelectWholeNumber(const QMouseEvent *press)
{
    selectAll();
    if (press->button() == Qt::LeftButton)
        m_selectedWholeAt = press->position().toPoint();
    else
        m_selectedWholeAt.reset();
}

bool NumberBox::WholeNumberSelected() const
{
    return !text().isEmpty() && selectionLength() == text().size();
}

void NumberBox::focusInEvent(QFocusEvent *event)
{
    // The toolkit tells screen readers of the focus only after the box has selected its text on
    // a Tab, so that Orca read the value before the box's name, and again after it. They learn
    // of the selection with the focus, which they present name first.
    const UntoldMoves untold;
    QLineEdit::focusInEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent *event)
{
    // The selection that a box left behind drops is no news ("Text unselected").
    const UntoldMoves untold;
    QLineEdit::focusOutEvent(event);
    // The focus comes back to where it was after a menu or another window, as the toolkit keeps
    // the selection then.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        setCursorPosition(0);
}

QRect TextRect(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, box)
                               .marginsRemoved(box->textMargins());
    constexpr int kHorizontalMargin = 2;
    return contents.adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

bool TextFits(const QString &text, const QFont &font, int room)
{
    return qRound(QFontMetricsF(font).horizontalAdvance(text)) <= room;
}
