#include "window/input_feedback.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

const char *const kProblemProperty = "inputProblem";
const char *const kOffersWholeTextProperty = "offersWholeText";

// Dark enough on the mark's background under any palette: about 15:1, where a dark theme's light
// text would all but vanish.
const QColor kMarkBackground(255, 224, 224);
const QColor kMarkText(32, 32, 32);

// A line edit draws its text inside its contents less the text margins and two pixels a side, and
// needs one pixel more for the cursor.
bool ShowsWholeText(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, box)
                               .marginsRemoved(box->textMargins());
    constexpr int kHorizontalMargin = 2;
    const qreal textWidth = QFontMetricsF(box->font()).horizontalAdvance(box->text());
    return qRound(textWidth) + 1 <= contents.width() - 2 * kHorizontalMargin;
}

void UpdateHint(QLineEdit *box)
{
    QString hint = box->property(kProblemProperty).toString();
    if (hint.isEmpty() && box->property(kOffersWholeTextProperty).toBool() && !ShowsWholeText(box))
        hint = box->text();
    if (box->toolTip() == hint)
        return;
    box->setToolTip(hint);
    box->setAccessibleDescription(hint);
}

} // namespace

void ShowInputProblem(QLineEdit *box, const QString &reason)
{
    const QString shown = box->property(kProblemProperty).toString();
    if (shown == reason)
        return; // keystrokes in a box that stays valid cost nothing here
    if (reason.isEmpty()) {
        box->setPalette(QPalette()); // back to the toolkit's own colours
    } else if (shown.isEmpty()) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, kMarkBackground);
        palette.setColor(QPalette::Text, kMarkText);
        box->setPalette(palette);
    }
    box->setProperty(kProblemProperty, reason);
    UpdateHint(box);
}

void OfferWholeText(QLineEdit *box)
{
    box->setProperty(kOffersWholeTextProperty, true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { UpdateHint(box); });
    UpdateHint(box);
}
