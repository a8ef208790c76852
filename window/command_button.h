#pragma once

#include <QPushButton>

// The window's button, which Enter presses when the button has the focus, as Space does, as on
// every desktop: outside a dialog a QPushButton takes Space alone. Nor is it a default button
// there, so Enter in a text box presses nothing.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
