#pragma once

#include "window/number_box.h"

#include <QFont>
#include <QString>

// A text as it is drawn in a room of some pixels: in the font's own size where it fits, else in
// smaller type down to the smallest size that still reads well, and past that cut short with an
// ellipsis, so that no part of a number is taken for the whole. An exponent is never cut: the
// digits before it make room.
struct FittedText
{
    QFont font;
    QString text;
};
FittedText FitText(const QString &text, const QFont &font, int room);

// The result box. A total too wide for it is drawn as FitText has it, never with a digit cut at
// its edge, also when it is selected whole; its text stays the whole total, for copying and for
// screen readers. While the user edits it, with a cursor in it, it draws as any box.
class ResultBox : public NumberBox
{
    Q_OBJECT

public:
    using NumberBox::NumberBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};
