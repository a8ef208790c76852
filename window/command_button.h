#pragma once

#include <QPushButton>

// A push button that is never the window's default: Enter in a text box does not press it. With
// the focus on the button itself, Enter presses it like Space does, as on every desktop.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
