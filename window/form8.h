#pragma once

#include "events/form8_events.h"
#include "events/window_texts.h"
#include "model/bar_area_model.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class Announcer;
class QLineEdit;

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

    void BuildControls();
    void OnChange(Box box);
    void OnCommand1Click();
    QLineEdit *BoxWidget(Box box) const { return m_boxes[static_cast<std::size_t>(box)]; }

    BarAreaModel m_model;
    Form8Events m_events {m_model, *this};
    std::array<QLineEdit *, 7> m_boxes {};
    QPixmap m_background;
    Announcer *m_announcer = nullptr;
};
