#include "app/readable_tooltips.h"

#include <QApplication>
#include <QProxyStyle>
#include <QToolTip>

namespace {

class ReadableToolTipStyle : public QProxyStyle
{
public:
    using QProxyStyle::polish;
    using QProxyStyle::QProxyStyle;

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (widget->inherits("QTipLabel"))
            widget->setPalette(QToolTip::palette());
    }
};

} // namespace

void KeepToolTipsReadable()
{
    // The style chosen (the platform's, or -style) stays, only wrapped: a new one of its kind, as
    // QApplication deletes the style it replaces.
    QApplication::setStyle(new ReadableToolTipStyle(QApplication::style()->name()));
}
