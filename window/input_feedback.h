#pragma once

#include <QString>

class QLineEdit;

// Marks a box whose text is not what the calculation uses: a light red background with dark text
// on it, and the reason as its tooltip and accessible description. An empty reason takes the
// mark away.
void MarkWithReason(QLineEdit *box, const QString &reason);

// From now on the box's tooltip follows ResultToolTip: whenever its text is too wide to be seen
// whole in the box's font, the tooltip holds the whole text after the reason of a mark, so that a
// number drawn smaller or shorter can still be read in full.
void OfferWholeText(QLineEdit *box);

// Brings the tooltip up to date, for a box whose room or font changed.
void UpdateToolTip(QLineEdit *box);
