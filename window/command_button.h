#pragma once

#include <QPushButton>

// The window's button, which Enter presses when the button has the focus, as Space does, as on
// every desktop: outside a dialog a QPushButton takes Space alone. Nor is it a default button
// there, so Enter in a text box presses nothing. Its caption takes the style's own colour where
// the style paints the face in colours of its own instead of the palette's, as Adwaita-Dark does:
// the window's dark caption on its dark face could not be read.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void MatchCaptionToFace();
};
