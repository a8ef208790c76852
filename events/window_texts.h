#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The window's text boxes; Text5 shows the total.
enum class Box { Text1, Text2, Text3, Text4, Text5, Text6, Text7 };

// Each box's control name, by which every front end and test names it.
inline constexpr std::array<std::string_view, 7> kBoxNames = {
    "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};

constexpr std::string_view BoxName(Box box)
{
    return kBoxNames[static_cast<std::size_t>(box)];
}

constexpr std::optional<Box> BoxNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kBoxNames.size(); ++i)
        if (name == kBoxNames[i])
            return static_cast<Box>(i);
    return std::nullopt;
}

// What the event procedures need of the window, and nothing more.
class WindowTexts
{
public:
    virtual ~WindowTexts() = default;

    virtual std::string Text(Box box) const = 0;
    // When the text differs, raises the box's Change and runs it to its end before returning.
    virtual void SetText(Box box, const std::string &text) = 0;
};
