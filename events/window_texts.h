#pragma once

#include "form/boxes.h"

#include <string>

// What the event procedures need of a window, and nothing more: its boxes' texts, and what it
// shows about them. The procedures decide; the window only shows. It raises no event of its own
// from these: the procedures run a box's Change themselves after replacing its text.
class WindowTexts
{
public:
    virtual ~WindowTexts() = default;

    // The box's whole text.
    virtual std::string Text(Box box) const = 0;
    // Replaces the box's text with a different one.
    virtual void SetText(Box box, const std::string &text) = 0;
    // Puts the caret at the start of the box's text and scrolls there.
    virtual void ShowStart(Box box) = 0;
    // Marks the box with the reason its text is not what the calculation uses, as its tooltip and
    // its description to screen readers; an empty reason takes the mark away.
    virtual void ShowReason(Box box, const std::string &reason) = 0;
    // Says the words to a screen reader, as news, even where they are the words it said last.
    virtual void Announce(const std::string &words) = 0;
};
