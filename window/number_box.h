#pragma once

#include <QLineEdit>
#include <QPoint>

#include <optional>

// A text box that holds one number. A double-click selects the whole of it: the toolkit's word
// boundaries stop at a sign, a decimal point or an exponent, and half a number copied or typed
// over is another number. A triple-click, Ctrl+A and a drag select as in any box; the pixel or
// two that a hand moves the mouse while it clicks is no drag, and keeps a whole number selected.
// Left for another control, it shows the number's start, as a browser's box does: a number wider
// than the box, scrolled to where it was typed, would read as a smaller one.
class NumberBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumberBox(QWidget *parent);

protected:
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

// Whether a text in a font fits a room of some pixels, as the toolkit lays it out.
bool TextFits(const QString &text, const QFont &font, int room);
