#pragma once

#include <QLineEdit>

// A text box that holds one number. A double-click selects the whole of it: the toolkit's word
// boundaries stop at a sign, a decimal point or an exponent, and half a number copied or typed
// over is another number. A triple-click, Ctrl+A and a drag select as in any box. Left for
// another control, it shows the number's start, as a browser's box does: a number wider than the
// box, scrolled to where it was typed, would read as a smaller one.
class NumberBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumberBox(QWidget *parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// Where a line edit lays out its text: its contents less the text margins and two pixels a side.
QRect TextRect(const QLineEdit *box);

// The width a line edit has for its text: its text rectangle less one pixel for the cursor.
inline int TextRoom(const QLineEdit *box)
{
    return TextRect(box).width() - 1;
}

// Whether a text in a font fits a room of some pixels, as the toolkit lays it out.
bool TextFits(const QString &text, const QFont &font, int room);
