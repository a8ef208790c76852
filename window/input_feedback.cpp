#include "window/input_feedback.h"

#include "events/result_box_rules.h"
#include "form/control_table.h"
#include "window/caption_font.h"
#include "window/number_box.h"

#include <QLineEdit>
#include <QPalette>

namespace {

const char *const kReasonProperty = "reason";

// The reason of a mark, and for a box that offers its whole text the rule of the result box.
void UpdateToolTip(QLineEdit *box, bool offersWholeText)
{
    const QString reason = box->property(kReasonProperty).toString();
    const bool drawnWhole = !offersWholeText || TextFits(box->text(), box->font(), FittedRoom(box));
    const QString toolTip = QString::fromStdString(
        ResultToolTip(reason.toStdString(), box->text().toStdString(), drawnWhole));
    if (box->toolTip() != toolTip)
        box->setToolTip(toolTip);
}

const char *const kOffersWholeTextProperty = "offersWholeText";

} // namespace

void UpdateToolTip(QLineEdit *box)
{
    UpdateToolTip(box, box->property(kOffersWholeTextProperty).toBool());
}

void MarkWithReason(QLineEdit *box, const QString &reason)
{
    const QString shown = box->property(kReasonProperty).toString();
    if (shown == reason)
        return; // keystrokes in a box that stays valid cost nothing here
    if (reason.isEmpty()) {
        // An empty palette inherits the window's again: the light colours of its controls.
        box->setPalette(QPalette());
    } else if (shown.isEmpty()) {
        UseShippedFaceInToolTips(); // the reasons are Chinese
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, QColor::fromRgb(kMarkBackground));
        palette.setColor(QPalette::Text, QColor::fromRgb(kMarkText));
        box->setPalette(palette);
    }
    box->setProperty(kReasonProperty, reason);
    box->setAccessibleDescription(reason);
    UpdateToolTip(box);
}

void OfferWholeText(QLineEdit *box)
{
    box->setProperty(kOffersWholeTextProperty, true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { UpdateToolTip(box); });
    UpdateToolTip(box);
}
