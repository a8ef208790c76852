#pragma once

#include "events/form8_events.h"
#include "events/window_texts.h"
#include "model/bar_area_model.h"

#include <string>

// Where a front end that raises no Change of its own keeps the boxes' texts: the web page, and
// the tests' stand-ins for a window. Storing a text shows it and raises nothing.
class BoxTextStore
{
public:
    virtual ~BoxTextStore() = default;

    virtual std::string Text(Box box) const = 0;
    virtual void Store(Box box, const std::string &text) = 0;
};

// Where such a front end shows a box's cue (input_cues.h), after the Change or the Click it
// follows, with that event's result; an empty cue clears the box's mark.
class CueSink
{
public:
    virtual ~CueSink() = default;

    virtual void ShowCue(Box box, ModelResult result, const std::string &cue) = 0;
};

// The window's events over a text store, raised as the desktop window raises them: replacing a
// box's text with a different one runs that box's Change to its end, its cue shown, before
// SetText returns; the same text raises nothing. The result box has no Change; a Click shows its
// cue on it.
class CuedWindow final : public WindowTexts
{
public:
    CuedWindow(BarAreaModel &model, BoxTextStore &texts, CueSink &cues);

    std::string Text(Box box) const override;
    void SetText(Box box, const std::string &text) override;

    // Form8's Load: fills the input boxes, each raising its Change.
    void Load();
    // A box's Change, raised by the front end after the user changed its text, then its cue.
    ModelResult Change(Box box);
    // Command1's Click, then the result box's cue.
    ModelResult Click();

private:
    BarAreaModel &m_model;
    BoxTextStore &m_texts;
    CueSink &m_cues;
    Form8Events m_events;
    bool m_resultTypedOver = false; // the user typed in the result box after the last total
};
