#include "window/input_feedback.h"

#include "window/caption_font.h"
#include "window/number_box.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPalette>

namespace {

const char *const kProblemProperty = "inputProblem";

// Dark enough on the mark's background under any palette: about 15:1, where a dark theme's light
// text would all but vanish.
const QColor kMarkBackground(255, 224, 224);
const QColor kMarkText(32, 32, 32);

// Keeps what it takes to tell whether a box shows its whole text: the style's measures and the
// font's metrics are too slow to take afresh on every change of the text, and change only with
// the box's size, font and style.
class WholeTextOffer : public QObject
{
public:
    explicit WholeTextOffer(QLineEdit *box)
        : QObject(box)
        , m_metrics(box->font())
        , m_room(TextRoom(box))
    {
        box->installEventFilter(this);
    }

    bool Fits(const QString &text) const
    {
        return qRound(m_metrics.horizontalAdvance(text)) <= m_room;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QFontMetricsF m_metrics;
    int m_room;
};

void UpdateHint(QLineEdit *box)
{
    QString hint = box->property(kProblemProperty).toString();
    const WholeTextOffer *offer = nullptr;
    for (const QObject *child : box->children())
        if ((offer = dynamic_cast<const WholeTextOffer *>(child)))
            break;
    if (offer && !offer->Fits(box->text()))
        hint = hint.isEmpty() ? box->text() : hint + u'\n' + box->text();
    if (box->toolTip() == hint)
        return;
    box->setToolTip(hint);
    box->setAccessibleDescription(hint);
}

bool WholeTextOffer::eventFilter(QObject *object, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange: {
        auto *box = static_cast<QLineEdit *>(object);
        m_metrics = QFontMetricsF(box->font());
        m_room = TextRoom(box);
        UpdateHint(box);
        break;
    }
    default:
        break;
    }
    return false;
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
        UseShippedFaceInToolTips(); // the reasons are Chinese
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
    new WholeTextOffer(box);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { UpdateHint(box); });
    UpdateHint(box);
}
