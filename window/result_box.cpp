#include "window/result_box.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>

#include <algorithm>

namespace {

// Small print, as in a status line: about 9 px at 96 dpi.
constexpr double kSmallestPointSize = 7;

bool Fits(const QString &text, const QFont &font, int room)
{
    return qRound(QFontMetricsF(font).horizontalAdvance(text)) <= room;
}

} // namespace

FittedText FitText(const QString &text, const QFont &font, int room)
{
    if (Fits(text, font, room))
        return {font, text};
    const double own = QFontInfo(font).pointSizeF();
    const double smallest = std::min(own, kSmallestPointSize);
    // Type scales almost in proportion; hinting and rounding may want a step or two more.
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    double size = std::clamp(own * room / advance, smallest, own);
    QFont smaller = font;
    smaller.setPointSizeF(size);
    while (!Fits(text, smaller, room) && size > smallest) {
        size = std::max(size - 0.25, smallest);
        smaller.setPointSizeF(size);
    }
    if (Fits(text, smaller, room))
        return {smaller, text};
    // The exponent says how large the number is: the digits before it give way, never it.
    const QFontMetricsF metrics(smaller);
    const qsizetype exponent = text.indexOf(u'E');
    const QString tail = exponent > 0 ? text.mid(exponent) : QString();
    const int digitsRoom = room - qCeil(metrics.horizontalAdvance(tail));
    return {smaller,
        metrics.elidedText(text.left(text.size() - tail.size()), Qt::ElideRight, digitsRoom)
            + tail};
}

void ResultBox::paintEvent(QPaintEvent *event)
{
    // Being edited, the box draws as any other: its cursor and a part of it selected go with the
    // toolkit's own layout of the whole text. Selected whole, as for copying, it stays fitted.
    const int room = TextRoom(this);
    const bool editing = hasFocus() && selectionLength() != text().size();
    if (editing || Fits(text(), font(), room)) {
        NumberBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const FittedText shown = FitText(text(), font(), room);
    const QRect line = TextRect(this);
    painter.setFont(shown.font);
    painter.setPen(palette().color(QPalette::Text));
    if (hasFocus()) {
        const QFontMetrics metrics(shown.font);
        const QRect selected(line.left(), line.top() + (line.height() - metrics.height() + 1) / 2,
            metrics.horizontalAdvance(shown.text), metrics.height());
        painter.fillRect(selected, palette().brush(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
    }
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown.text);
}
