#include "window/result_box.h"

#include "events/shortened_total.h"
#include "window/input_feedback.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextOption>

#include <algorithm>

FittedText FitText(const QString &text, const QFont &font, int room)
{
    if (TextFits(text, font, room))
        return {font, text};
    const double own = QFontInfo(font).pointSizeF();
    const double smallest = std::min(own, kSmallestTotalPointSize);
    // Type scales almost in proportion; hinting and rounding may want a step or two more.
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    double size = std::clamp(own * room / advance, smallest, own);
    QFont smaller = font;
    smaller.setPointSizeF(size);
    while (!TextFits(text, smaller, room) && size > smallest) {
        size = std::max(size - 0.25, smallest);
        smaller.setPointSizeF(size);
    }
    const std::string shorter = ShortenedTotal(text.toStdString(), [&](const std::string &form) {
        return TextFits(QString::fromStdString(form), smaller, room);
    });
    return {smaller, QString::fromStdString(shorter)};
}

ResultBox::ResultBox(QWidget *parent)
    : NumberBox(parent)
{
    OfferWholeText(this);
}

void ResultBox::paintEvent(QPaintEvent *event)
{
    // Being edited, the box draws as any other: its cursor and a part of it selected go with the
    // toolkit's own layout of the whole text.
    const bool selectedWhole = !text().isEmpty() && selectionLength() == text().size();
    const bool editing = (hasFocus() || hasSelectedText()) && !selectedWhole;
    const int room = TextRoom(this);
    if (editing || TextFits(text(), font(), room)) {
        NumberBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const FittedText shown = FitText(text(), font(), room);
    // As the toolkit's own box lays out a number: in the direction of the text itself, which is
    // left to right for digits under any layout, and aligned after that direction.
    const Qt::LayoutDirection direction =
        shown.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment aligned = QStyle::visualAlignment(direction, alignment());
    const QFontMetrics metrics(shown.font);
    const QRect line = TextRect(this);
    const QRect ink = QStyle::alignedRect(
        direction, aligned, QSize(metrics.horizontalAdvance(shown.text), metrics.height()), line);
    painter.setFont(shown.font);
    painter.setPen(palette().color(QPalette::Text));
    if (selectedWhole) {
        painter.fillRect(ink, palette().brush(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
    }
    QTextOption option(aligned);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(ink, shown.text, option);
}

void ResultBox::resizeEvent(QResizeEvent *event)
{
    NumberBox::resizeEvent(event);
    UpdateHint(this);
}

void ResultBox::changeEvent(QEvent *event)
{
    NumberBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateHint(this);
}
