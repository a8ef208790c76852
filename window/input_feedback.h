#pragma once

#include <QString>

class QLineEdit;

// Marks a box whose text is not what the calculation uses: a light red background, and the
// reason as its tooltip and accessible description. An empty reason takes the mark away.
void ShowInputProblem(QLineEdit *box, const QString &reason);
