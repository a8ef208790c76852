#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>

class QLineEdit;

// The contrast ratio of two colours, from 1 to 21, as WCAG measures it.
double Contrast(QRgb a, QRgb b);

// Reads back the number that a box drew, from its pixels alone: the ink (where the drawn image
// differs from the same box drawn empty) is cut into glyphs at the blank columns between them,
// and each glyph is taken for the character of a number that it matches best, drawn in the
// box's font family at whichever size between 7 pt and the font's own matches best. Three dots
// in a row read as "…". The area is in the image's own pixels, which are the device's: on a
// scaled display they are more than the box's. Returns nothing where no ink is found.
QString ReadDrawnNumber(const QImage &drawn, const QImage &empty, const QRect &area, QFont font);

// The columns of an image's area that hold ink, first and last; an empty range where none does.
struct InkColumns
{
    int left = 0;
    int right = -1;
};
InkColumns FindInk(const QImage &drawn, const QImage &empty, const QRect &area);

// A box drawn with its whole text selected, as if drawn unselected: inside the highlight's
// rectangle each pixel's shade between the highlight and the highlighted text is laid between
// the base and the text colour, so that ReadDrawnNumber reads the glyphs as ink on paper.
QImage Unhighlighted(const QImage &drawn, const QPalette &palette, QPalette::ColorGroup group);

// A box drawn empty, as it stands (the same frame, focused or not) but without a caret: the paper
// that its drawing is read against. Leaves the box empty.
QImage DrawnEmpty(QLineEdit *box);
