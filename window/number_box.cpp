#include "window/number_box.h"

#include "window/message_font.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

NumberBox::NumberBox(QWidget *parent)
    : QLineEdit(parent)
{
    // As the system's own text boxes draw numbers.
    setFont(MessageFont());
}

void NumberBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The toolkit's own handling first: it arms the triple-click.
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}

QRect TextRect(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, box)
                               .marginsRemoved(box->textMargins());
    constexpr int kHorizontalMargin = 2;
    return contents.adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

bool TextFits(const QString &text, const QFont &font, int room)
{
    return qRound(QFontMetricsF(font).horizontalAdvance(text)) <= room;
}
