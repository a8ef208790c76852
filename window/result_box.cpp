#include "window/result_box.h"

#include "events/result_box_rules.h"
#include "window/input_feedback.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextOption>

#include <QtMath>

#include <algorithm>
#include <utility>

FittedText FitText(const QString &text, const QFont &font, int room)
{
    const double own = QFontInfo(font).pointSizeF();
    const auto sized = [&font, own](double pointSize) {
        QFont smaller = font;
        if (pointSize != own)
            smaller.setPointSizeF(pointSize);
        return smaller;
    };
    const FittedTotal fitted =
        FitTotal(text.toStdString(), own, [&](const std::string &form, double pointSize) {
            return TextFits(QString::fromStdString(form), sized(pointSize), room);
        });
    FittedText shown {sized(fitted.pointSize), QString::fromStdString(fitted.text)};
    if (fitted.wider)
        shown.squeeze = room / QFontMetricsF(shown.font).horizontalAdvance(shown.text);
    return shown;
}

ResultBox::ResultBox(QWidget *parent)
    : NumberBox(parent)
{
    OfferWholeText(this);
}

void ResultBox::focusInEvent(QFocusEvent *event)
{
    NumberBox::focusInEvent(event);
    m_focusCameByPress = event->reason() == Qt::MouseFocusReason;
}

void ResultBox::mousePressEvent(QMouseEvent *event)
{
    // A press into a window that is not active yet finds the box without the focus.
    const bool hadFocus = !std::exchange(m_focusCameByPress, false) && hasFocus();
    NumberBox::mousePressEvent(event);
    // A right press opens the box's menu next, whose Copy then takes the whole total too. A middle
    // press pastes, as in any box.
    const bool selects = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    if (selects && PressSelectsWholeTotal(hadFocus))
        SelectWholeNumber(event);
}

void ResultBox::paintEvent(QPaintEvent *event)
{
    // Being edited, the box draws as any other: its cursor and a part of it selected go with the
    // toolkit's own layout of the whole text. So does a total that fits beside the cursor's pixel,
    // which the toolkit keeps free even where it draws no cursor.
    const bool selectedWhole = WholeNumberSelected();
    if (!DrawsFittedTotal({hasFocus(), hasSelectedText(), selectedWhole,
            TextFits(text(), font(), TextRoom(this))})) {
        NumberBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const FittedText shown = FitText(text(), font(), FittedRoom(this));
    // As the toolkit's own box lays out a number: in the direction of the text itself, which is
    // left to right for digits under any layout, and aligned after that direction.
    const Qt::LayoutDirection direction =
        shown.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment aligned = QStyle::visualAlignment(direction, alignment());
    const QFontMetrics metrics(shown.font);
    const QRect line = TextRect(this);
    const int advance = metrics.horizontalAdvance(shown.text);
    const QRect ink = QStyle::alignedRect(direction, aligned,
        QSize(std::min(advance, qFloor(advance * shown.squeeze)), metrics.height()), line);
    painter.setFont(shown.font);
    painter.setPen(palette().color(QPalette::Text));
    if (selectedWhole) {
        painter.fillRect(ink, palette().brush(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::HighlightedText));
    }
    QTextOption option(aligned);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    // A form too wide for the room is drawn narrowed into the ink's rectangle.
    painter.translate(ink.topLeft());
    painter.scale(ink.width() / double(advance), 1);
    painter.drawText(QRect(QPoint(), QSize(advance, ink.height())), shown.text, option);
}

void ResultBox::resizeEvent(QResizeEvent *event)
{
    NumberBox::resizeEvent(event);
    UpdateToolTip(this);
}

void ResultBox::changeEvent(QEvent *event)
{
    NumberBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateToolTip(this);
}
