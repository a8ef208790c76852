#include "window/form8.h"

#include "events/accessible_names.h"
#include "window/announcer.h"
#include "window/baked_pixels.h"
#include "window/box_accessible.h"
#include "window/caption_font.h"
#include "window/command_button.h"
#include "window/input_feedback.h"
#include "window/number_box.h"
#include "window/pixel_geometry.h"
#include "window/result_box.h"
#include "window/window_role.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#ifndef QUILLOMET_ICON_SIZES
#error "QUILLOMET_ICON_SIZES must list the sizes of the baked icons"
#endif

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Under any desktop theme, the light colours that the control table gives the controls.
QPalette LightControls()
{
    QPalette palette {QColor::fromRgb(kControlFace)};
    palette.setColor(QPalette::Highlight, QColor::fromRgb(kSelection));
    return palette;
}

} // namespace

Form8::Form8(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_background(BakedPixmap(QStringLiteral(":/background.pixels")))
{
    AnnounceForm8AsWindow();
    UseBoxAccessibles();
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    QIcon icon;
    for (const int size : {QUILLOMET_ICON_SIZES})
        icon.addPixmap(BakedPixmap(QStringLiteral(":/icon-%1.pixels").arg(size)));
    setWindowIcon(icon);
    resize(ClientSize());
    setPalette(LightControls());
    BuildControls();
    m_events.Load();
    // The first focus is not a Tab focus, which would select the start value by itself.
    BoxWidget(kFirstFocus)->selectAll();
    BoxWidget(kFirstFocus)->setFocus();
}

void Form8::BuildControls()
{
    // Labels first, so the boxes and the button lie above the parts of labels they cover.
    std::vector<const Control *> ordered;
    for (const Control &control : kControls)
        if (control.kind == Kind::Label)
            ordered.push_back(&control);
    for (const Control &control : kControls)
        if (control.kind != Kind::Label)
            ordered.push_back(&control);

    m_announcer = new Announcer(this);
    const QFont labelFont = CaptionFont(kLabelPointSize);
    std::vector<std::pair<int, QWidget *>> focusable;
    for (const Control *control : ordered) {
        QWidget *widget = nullptr;
        const QString caption = QString::fromUtf8(control->caption);
        switch (control->kind) {
        case Kind::Label: {
            auto *label = new QLabel(caption, this);
            label->setFont(labelFont);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor::fromRgb(control->colour));
            label->setPalette(palette);
            widget = label;
            break;
        }
        case Kind::TextBox: {
            const Box box = *Box::Named(control->name);
            NumberBox *edit = box == kResultBox ? new ResultBox(this) : new NumberBox(this);
            edit->setMaxLength(std::numeric_limits<int>::max()); // no limit, not Qt's 32767
            m_boxes[box.Index()] = edit;
            connect(edit, &QLineEdit::textChanged, this, [this, box] { OnChange(box); });
            connect(
                edit, &NumberBox::CompositionEnded, this, [this, box] { OnCompositionEnded(box); });
            widget = edit;
            break;
        }
        case Kind::Button: {
            auto *button = new CommandButton(caption, this);
            button->setFont(CaptionFont(kButtonPointSize));
            connect(button, &QPushButton::clicked, this, [this] { m_events.Click(); });
            widget = button;
            break;
        }
        }
        widget->setObjectName(QString::fromUtf8(control->name));
        widget->setGeometry(PixelRect(*control));
        if (control->kind != Kind::Label) {
            widget->setAccessibleName(QString::fromStdString(AccessibleName(*control)));
            focusable.emplace_back(control->tabIndex, widget);
        }
    }

    std::ranges::sort(focusable, {}, &std::pair<int, QWidget *>::first);
    for (std::size_t i = 1; i < focusable.size(); ++i)
        setTabOrder(focusable[i - 1].second, focusable[i].second);
}

void Form8::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At a scale between the pictures' the nearer one is scaled smoothly, not by whole pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, Background());
}

const QPixmap &Form8::Background()
{
    if (devicePixelRatioF() <= 1)
        return m_background;
    // Loaded once, and only on a screen above scale 1: it is stored compressed.
    if (m_sharpBackground.isNull()) {
        m_sharpBackground = BakedPixmap(QStringLiteral(":/background@2x.pixels"));
        m_sharpBackground.setDevicePixelRatio(2);
    }
    return m_sharpBackground;
}

std::string Form8::Text(Box box) const
{
    return BoxWidget(box)->text().toStdString();
}

void Form8::SetText(Box box, const std::string &text)
{
    m_replacing = true;
    BoxWidget(box)->setText(QString::fromStdString(text));
    m_replacing = false;
}

void Form8::ShowStart(Box box)
{
    BoxWidget(box)->setCursorPosition(0);
}

void Form8::OnChange(Box box)
{
    // Every change of the text, by the user, a paste, an input method or a screen reader, is a
    // Change; a replacement's Change comes from the procedure that made it.
    if (!m_replacing)
        m_events.Change(box);
}

void Form8::ShowReason(Box box, const std::string &reason)
{
    std::optional<QString> &held = m_heldReasons[box.Index()];
    // A composition changes the text before the user has typed anything: its first step takes the
    // selected number away. The mark would call the user wrong mid-word, so it waits for the end.
    if (BoxWidget(box)->Composing()) {
        held = QString::fromStdString(reason);
        return;
    }
    held.reset();
    MarkWithReason(BoxWidget(box), QString::fromStdString(reason));
}

void Form8::OnCompositionEnded(Box box)
{
    std::optional<QString> &held = m_heldReasons[box.Index()];
    if (held)
        MarkWithReason(BoxWidget(box), *std::exchange(held, std::nullopt));
}

void Form8::Announce(const std::string &words)
{
    m_announcer->Announce(QString::fromStdString(words));
}
