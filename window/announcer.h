#pragma once

#include <QWidget>

// What the window says to a screen reader by itself, such as the total after a press. Qt 6.4
// has no announcement event: a child with the notification role, named with the words and then
// shown, is what Orca speaks ("notification 最终钢筋面积 508.92"), also when the words are the same
// as before; a new name alone on a button is not spoken, as Qt sends no text with it. Sighted
// users see nothing of it: it has no size.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void Announce(const QString &words);
};
