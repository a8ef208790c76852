#pragma once

#include "window/number_box.h"

#include <QFont>
#include <QString>

// A total as drawn in a room of some pixels: in the font's own size where it fits, else in
// smaller type down to the smallest size that still reads well, and past that in the shorter
// form that the front ends share, which never reads as a smaller number. Where even its shortest
// form is too wide (an unusually wide font), it is drawn narrowed to the room by squeeze, the
// factor of its width, rather than cut.
struct FittedText
{
    QFont font;
    QString text;
    double squeeze = 1;
};
FittedText FitText(const QString &text, const QFont &font, int room);

// The result box. A total too wide for it is drawn as FitText has it, never with a digit cut at
// its edge, highlighted whenever it is selected whole; its text stays the whole total, for
// copying and for screen readers, and its tooltip holds the whole total too. The left or right
// press that brings the focus into it selects the whole total, as in a read-out, so the fitted
// form stays drawn and a copy, by keys or from the menu, takes the whole total. While the user
// edits it, with a cursor or a part of it selected, it draws as any box.
class ResultBox : public NumberBox
{
    Q_OBJECT

public:
    explicit ResultBox(QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The focus came with a press that has not reached the box yet: the toolkit gives the focus
    // before it hands the press on.
    bool m_focusCameByPress = false;
};
