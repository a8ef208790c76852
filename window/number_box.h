#pragma once

#include "events/text_cut.h"

#include <QLineEdit>
#include <QPoint>
#include <QString>

#include <optional>

class QPainter;
class QStyleOptionFrame;

// A text box that holds one number. A double-click selects the whole of it: the toolkit's word
// boundaries stop at a sign, a decimal point or an exponent, and half a number copied or typed
// over is another number. A triple-click, Ctrl+A and a drag select as in any box; the pixel or
// two that a hand moves the mouse while it clicks is no drag, and keeps a whole number selected.
// Left for another control, it shows the number's start, as a browser's box does: a number wider
// than the box, scrolled to where it was typed, would read as a smaller one. Wherever its text runs
// past an edge, a small triangle there points past it, so that a cut number is seen to be cut.
class NumberBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumberBox(QWidget *parent);

    // Whether the text is changing under an input method's composition: what the user is composing
    // has not been typed yet (the selection it replaces goes at its start).
    bool Composing() const { return m_composing; }

signals:
    // An input method's composition in the box ended: committed, given up, or left with the focus.
    void CompositionEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    // Selects the whole number at a press, and keeps it selected while the mouse moves less than
    // a drag from there, until the button is released.
    void SelectWholeNumber(const QMouseEvent *press);
    // Whether the box holds a text and all of it is selected.
    bool WholeNumberSelected() const;

private:
    // The edges of the box that cut its text as the toolkit last drew it.
    CutEdges TextCut() const;
    // Draws the sign of a cut at the left or right edge, over the toolkit's drawing.
    void DrawCutSign(QPainter &painter, const QStyleOptionFrame &panel, bool atLeft) const;

    // What an input method is composing, shown at the cursor, and its own cursor in it.
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_composing = false;
    // Where the left press that selected the whole number went down, while the mouse has not
    // moved as far as a drag from there.
    std::optional<QPoint> m_selectedWholeAt;
};

// Where a line edit lays out its text: its contents less the text margins and two pixels a side.
QRect TextRect(const QLineEdit *box);

// The width a line edit has for its text: its text rectangle less one pixel for the cursor.
inline int TextRoom(const QLineEdit *box)
{
    return TextRect(box).width() - 1;
}

// The width a text drawn without a cursor has: the whole text rectangle.
inline int FittedRoom(const QLineEdit *box)
{
    return TextRect(box).width();
}

// Whether a text in a font fits a room of some pixels, as the toolkit lays it out.
bool TextFits(const QString &text, const QFont &font, int room);
