#pragma once

#include "events/form8_events.h"
#include "events/window_texts.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A window of plain texts for the event procedures, raising a box's Change after each edit of
// the user's as the front ends raise it, and keeping what the procedures showed.
class FakeWindow final : public WindowTexts
{
public:
    explicit FakeWindow(BarAreaModel &model)
        : m_events(model, *this)
    { }

    Form8Events &Events() { return m_events; }

    std::string Text(Box box) const override { return Find(m_texts, box); }

    // The user's edit of a box's whole text (a paste over it, say): a different text raises the
    // box's Change.
    void Edit(Box box, const std::string &text)
    {
        if (text == Text(box))
            return;
        m_texts[box] = text;
        m_events.Change(box);
    }

    // The user's own edits, one keystroke at a time.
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

    // The reason shown last on a box.
    std::string Reason(Box box) const { return Find(m_reasons, box); }
    // Every announcement, in order.
    const std::vector<std::string> &Announced() const { return m_announced; }
    // Each box whose start was shown, in order.
    const std::vector<Box> &StartsShown() const { return m_startsShown; }

    // Called as each reason is shown: after a box's Change, and on the result box after a Click.
    std::function<void(Box, const std::string &reason)> afterReason;

private:
    void SetText(Box box, const std::string &text) override { m_texts[box] = text; }

    void ShowStart(Box box) override { m_startsShown.push_back(box); }

    void ShowReason(Box box, const std::string &reason) override
    {
        m_reasons[box] = reason;
        if (afterReason)
            afterReason(box, reason);
    }

    void Announce(const std::string &words) override { m_announced.push_back(words); }

    static std::string Find(const std::map<Box, std::string> &texts, Box box)
    {
        const auto found = texts.find(box);
        return found == texts.end() ? std::string {} : found->second;
    }

    std::map<Box, std::string> m_texts;
    std::map<Box, std::string> m_reasons;
    std::vector<std::string> m_announced;
    std::vector<Box> m_startsShown;
    Form8Events m_events;
};
