#pragma once

#include <string>

// The window's text boxes; Text5 shows the total.
enum class Box { Text1, Text2, Text3, Text4, Text5, Text6, Text7 };

// What the event procedures need of the window, and nothing more.
class WindowTexts
{
public:
    virtual ~WindowTexts() = default;

    virtual std::string Text(Box box) const = 0;
    // When the text differs, raises the box's Change and runs it to its end before returning.
    virtual void SetText(Box box, const std::string &text) = 0;
};
