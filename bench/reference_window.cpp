// The toolkit's floor for Quillomet's window: the same eighteen controls at the same places, with
// the same captions, colours and point sizes, in plain Qt. No picture, no shipped font, no model:
// what any Qt program with this window costs, to hold the program's start-up against.
#include "events/accessible_names.h"
#include "events/form8_events.h"
#include "window/pixel_geometry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillomet reference"));
    window.resize(ClientSize());

    QFont labelFont;
    labelFont.setPointSizeF(kLabelPointSize);
    QFont buttonFont;
    buttonFont.setPointSizeF(kButtonPointSize);
    for (const Kind kind : {Kind::Label, Kind::TextBox, Kind::Button}) {
        for (const Control &control : kControls) {
            if (control.kind != kind)
                continue;
            const QString caption = QString::fromUtf8(control.caption);
            QWidget *widget = nullptr;
            if (kind == Kind::Label) {
                auto *label = new QLabel(caption, &window);
                label->setFont(labelFont);
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, QColor::fromRgb(control.colour));
                label->setPalette(palette);
                widget = label;
            } else if (kind == Kind::TextBox) {
                widget = new QLineEdit(&window);
            } else {
                auto *button = new QPushButton(caption, &window);
                button->setFont(buttonFont);
                button->setAutoDefault(false);
                widget = button;
            }
            widget->setObjectName(QString::fromUtf8(control.name));
            widget->setGeometry(PixelRect(control));
            widget->setAccessibleName(QString::fromStdString(AccessibleName(control)));
        }
    }
    // The start texts, so both windows draw the same digits.
    for (const InputBox &input : kInputBoxes) {
        window.findChild<QLineEdit *>(QString::fromUtf8(input.box.Name()))
            ->setText(QString::fromUtf8(input.startText.data(), qsizetype(input.startText.size())));
    }
    window.findChild<QLineEdit *>(QStringLiteral("Text1"))->setFocus();
    window.show();
    return app.exec();
}
