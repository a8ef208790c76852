#include "window/input_feedback.h"

#include <QLineEdit>
#include <QPalette>

void ShowInputProblem(QLineEdit *box, const QString &reason)
{
    if (box->toolTip() == reason)
        return; // keystrokes in a box that stays valid cost nothing here
    if (reason.isEmpty()) {
        box->setPalette(QPalette()); // back to the toolkit's own colours
    } else {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, QColor(255, 224, 224));
        box->setPalette(palette);
    }
    box->setToolTip(reason);
    box->setAccessibleDescription(reason);
}
