#pragma once

#include "events/form8_events.h"
#include "events/window_texts.h"
#include "model/bar_area_model.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class Announcer;
class NumberBox;

// The calculator's one window. It owns the model, builds its controls from the control table,
// and hands its events to the event procedures. It is filled with the start values before it is
// first shown.
class Form8 : public QWidget, private WindowTexts
{
    Q_OBJECT

public:
    explicit Form8(QWidget *parent = nullptr);

    const BarAreaModel &Model() const { return m_model; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::string Text(Box box) const override;
    void SetText(Box box, const std::string &text) override;
    void ShowStart(Box box) override;
    void ShowReason(Box box, const std::string &reason) override;
    void Announce(const std::string &words) override;

    void BuildControls();
    void OnChange(Box box);
    void OnCompositionEnded(Box box);
    NumberBox *BoxWidget(Box box) const { return m_boxes[box.Index()]; }
    const QPixmap &Background();

    BarAreaModel m_model;
    Form8Events m_events {m_model, *this};
    std::array<NumberBox *, kBoxCount> m_boxes {};
    // The procedures run a box's Change themselves after they replace its text.
    bool m_replacing = false;
    // The reason of a box's last Change, while an input method composes in it.
    std::array<std::optional<QString>, kBoxCount> m_heldReasons {};
    QPixmap m_background;
    QPixmap m_sharpBackground; // at twice the resolution, taken when a screen first needs it
    Announcer *m_announcer = nullptr;
};
