#pragma once

#include "events/form8_events.h"

#include <functional>
#include <map>
#include <string>

// Behaves as the real window does: replacing a box's text with a different one runs that box's
// Change to its end before SetText returns; the same text raises nothing.
class FakeWindowTexts : public WindowTexts
{
public:
    explicit FakeWindowTexts(BarAreaModel &model)
        : m_events(model, *this)
    { }

    Form8Events &Events() { return m_events; }

    std::string Text(Box box) const override
    {
        const auto found = m_texts.find(box);
        return found == m_texts.end() ? std::string {} : found->second;
    }

    void SetText(Box box, const std::string &text) override
    {
        if (Text(box) == text)
            return;
        m_texts[box] = text;
        if (m_raiseChange) {
            const ModelResult result = m_events.Change(box);
            if (afterChange)
                afterChange(box, result);
        }
    }

    // The user's own edits, one keystroke at a time, each raising Change like a replacement.
    void Type(Box box, const std::string &keys)
    {
        for (const char key : keys)
            SetText(box, Text(box) + key);
    }

    void Backspace(Box box)
    {
        std::string text = Text(box);
        if (!text.empty())
            text.pop_back();
        SetText(box, text);
    }

    // A window whose boxes report no change, to show what Load stores by itself.
    void SuppressChange() { m_raiseChange = false; }

    std::function<void(Box, ModelResult)> afterChange;

private:
    Form8Events m_events;
    std::map<Box, std::string> m_texts;
    bool m_raiseChange = true;
};
