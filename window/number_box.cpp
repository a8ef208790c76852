#include "window/number_box.h"

#include "events/result_box_rules.h"
#include "window/message_font.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace {

// Inside the frame, where the toolkit clips a line edit's text.
QRect TextClip(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    return box->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, box)
        .marginsRemoved(box->textMargins());
}

// The sign of a cut: a small triangle pointing past the edge, in the text's colour, where the box
// is drawn bare of the cut glyph.
constexpr int kSignStripWidth = 6;
constexpr qreal kSignWidth = 4;
constexpr qreal kSignHeight = 8;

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
    return WholeTextSelected(text().size(), selectionStart(), selectionEnd());
}

void NumberBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    const CutEdges cut = TextCut();
    if (!cut.left && !cut.right)
        return;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (cut.left)
        DrawCutSign(painter, panel, true);
    if (cut.right)
        DrawCutSign(painter, panel, false);
}

void NumberBox::DrawCutSign(QPainter &painter, const QStyleOptionFrame &panel, bool atLeft) const
{
    const QRect clip = TextClip(this);
    const int stripLeft = atLeft ? clip.left() : clip.right() + 1 - kSignStripWidth;
    painter.save();
    painter.setClipRect(QRect(stripLeft, clip.top(), kSignStripWidth, clip.height()));
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.restore();
    // At the middle of the line, placed as the toolkit places it.
    const int lineHeight = fontMetrics().height();
    const int lineTop = clip.top() + (clip.height() - lineHeight + 1) / 2; // whole pixels
    const qreal middle = lineTop + lineHeight / 2.0;
    const qreal edge = atLeft ? clip.left() + 1 : clip.right();
    const qreal base = atLeft ? edge + kSignWidth : edge - kSignWidth;
    const QPointF triangle[] = {
        {edge, middle}, {base, middle - kSignHeight / 2}, {base, middle + kSignHeight / 2}};
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(panel.palette.color(QPalette::Text));
    painter.drawPolygon(triangle, 3);
    painter.restore();
}

CutEdges NumberBox::TextCut() const
{
    // The line as the toolkit lays it out, with what an input method composes at the cursor.
    const QString shown = displayText();
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setTextDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setPreeditArea(cursorPosition(), m_preedit);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // The toolkit scrolls its text to keep the cursor in view, and says where only through the
    // cursor's rectangle, which begins this many pixels before the cursor.
    constexpr int kCursorRectangleLead = 5;
    const int cursorX = qRound(line.cursorToX(cursorPosition() + m_preeditCursor));
    const int textStart = cursorRect().left() + kCursorRectangleLead - cursorX;
    const QRect room = TextRect(this);
    return CutEdgesOf(line.naturalTextWidth(), room.left() - textStart, room.width());
}

void NumberBox::inputMethodEvent(QInputMethodEvent *event)
{
    const bool wasComposing = !m_preedit.isEmpty();
    m_preedit = event->preeditString();
    m_preeditCursor = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute &attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            m_preeditCursor = attribute.start;
    // A change of the text while the toolkit handles the event is the composition's, unless the
    // event commits it: a commit ends the composition.
    m_composing = !m_preedit.isEmpty();
    QLineEdit::inputMethodEvent(event);
    m_composing = false;
    if (wasComposing && m_preedit.isEmpty())
        emit CompositionEnded();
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
    // An input method commits its composition as the focus leaves; one that does not leaves
    // nothing that waits for it.
    if (!m_preedit.isEmpty()) {
        m_preedit.clear();
        m_preeditCursor = 0;
        emit CompositionEnded();
    }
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
    constexpr int kHorizontalMargin = 2;
    return TextClip(box).adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

bool TextFits(const QString &text, const QFont &font, int room)
{
    return qRound(QFontMetricsF(font).horizontalAdvance(text)) <= room;
}
