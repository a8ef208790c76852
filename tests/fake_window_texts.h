#pragma once

#include "events/cued_window.h"

#include <functional>
#include <map>
#include <string>

// Behaves as the real window does, through the events' own CuedWindow: replacing a box's text
// with a different one runs that box's Change to its end, its cue shown, before SetText returns;
// the same text raises nothing.
class FakeWindowTexts final : public BoxTextStore, private CueSink
{
public:
    explicit FakeWindowTexts(BarAreaModel &model)
        : m_window(model, *this, *this)
    { }

    CuedWindow &Window() { return m_window; }

    std::string Text(Box box) const override
    {
        const auto found = m_texts.find(box);
        return found == m_texts.end() ? std::string {} : found->second;
    }

    void SetText(Box box, const std::string &text) { m_window.SetText(box, text); }

    // The user's own edits, one keystroke at a time, each raising the box's Change as the front
    // end raises it.
    void Type(Box box, const std::string &keys)
    {
        for (const char key : keys)
            Edit(box, Text(box) + key);
    }

    void Backspace(Box box)
    {
        std::string text = Text(box);
        if (!text.empty())
            text.pop_back();
        Edit(box, text);
    }

    // The cue shown last on a box.
    std::string Cue(Box box) const
    {
        const auto found = m_cues.find(box);
        return found == m_cues.end() ? std::string {} : found->second;
    }

    // Called as each cue is shown: after a box's Change, and on the result box after a Click.
    std::function<void(Box, ModelResult)> afterCue;

private:
    void Edit(Box box, const std::string &text)
    {
        if (text == Text(box))
            return;
        m_texts[box] = text;
        m_window.Change(box);
    }

    void Store(Box box, const std::string &text) override { m_texts[box] = text; }

    void ShowCue(Box box, ModelResult result, const std::string &cue) override
    {
        m_cues[box] = cue;
        if (afterCue)
            afterCue(box, result);
    }

    std::map<Box, std::string> m_texts;
    std::map<Box, std::string> m_cues;
    CuedWindow m_window;
};
