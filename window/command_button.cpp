#include "window/command_button.h"

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The colour that the button's style paints the middle of its face in, given a face colour.
QColor PaintedFace(const QPushButton &button, QStyleOptionButton option, const QColor &face)
{
    option.palette.setColor(QPalette::Button, face);
    option.text.clear();
    option.icon = QIcon();
    option.rect = QRect(0, 0, 40, 20);
    QImage painted(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    button.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &button);
    painter.end();
    return painted.pixelColor(option.rect.center());
}

} // namespace

CommandButton::CommandButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    MatchCaptionToFace();
}

void CommandButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        MatchCaptionToFace();
}

void CommandButton::MatchCaptionToFace()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // A face that comes out the same for a black and a white palette is the style's own; its own
    // palette then says what reads on it.
    const bool ownFace =
        PaintedFace(*this, option, Qt::black) == PaintedFace(*this, option, Qt::white);
    QPalette palette; // inherits all but what is set here
    if (ownFace) {
        const QPalette own = style()->standardPalette();
        for (const QPalette::ColorGroup group :
            {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::ButtonText, own.color(group, QPalette::ButtonText));
    }
    setPalette(palette);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
