#pragma once

#include "form/control_table.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

// How many text boxes the window has.
inline constexpr std::size_t kBoxCount =
    static_cast<std::size_t>(std::count_if(std::begin(kControls), std::end(kControls),
        [](const Control &control) { return control.kind == Kind::TextBox; }));

// One of the window's text boxes: a text box row of the control table, which names it. Made from
// its control name, checked as the program compiles: Box("Text8") does not compile.
class Box
{
public:
    consteval explicit Box(std::string_view name)
        : m_index(IndexNamed(name).value())
    { }

    // The box of a name given at run time; nothing for a name that is no text box.
    static constexpr std::optional<Box> Named(std::string_view name)
    {
        if (const std::optional<std::size_t> index = IndexNamed(name))
            return Box(*index);
        return std::nullopt;
    }

    // The box that is the index-th text box of the table, 0 to kBoxCount - 1.
    static constexpr Box At(std::size_t index) { return Box(index); }

    // Its row of the control table.
    constexpr const Control &Row() const
    {
        std::size_t boxes = 0;
        for (const Control &control : kControls)
            if (control.kind == Kind::TextBox && boxes++ == m_index)
                return control;
        return kControls[0]; // not reached: every Box is made from a row
    }

    // Its control name ("Text1"), which every front end and test names it by.
    constexpr const char *Name() const { return Row().name; }

    // Its place among the text boxes, in the table's order: for keeping one thing for each box.
    constexpr std::size_t Index() const { return m_index; }

    friend constexpr auto operator<=>(Box, Box) = default;

private:
    constexpr explicit Box(std::size_t index)
        : m_index(index)
    { }

    static constexpr std::optional<std::size_t> IndexNamed(std::string_view name)
    {
        std::size_t boxes = 0;
        for (const Control &control : kControls) {
            if (control.kind != Kind::TextBox)
                continue;
            if (name == control.name)
                return boxes;
            ++boxes;
        }
        return std::nullopt;
    }

    std::size_t m_index;
};

// The box that shows the total. It feeds no value: what is typed there changes nothing.
inline constexpr Box kResultBox("Text5");

// The control that has the focus when the window is first shown: the first in the tab order that
// takes the focus, which labels do not.
constexpr const Control &FirstInTabOrder()
{
    std::size_t first = std::size(kControls);
    for (std::size_t i = 0; i < std::size(kControls); ++i)
        if (kControls[i].kind != Kind::Label
            && (first == std::size(kControls) || kControls[i].tabIndex < kControls[first].tabIndex))
            first = i;
    return kControls[first];
}
static_assert(FirstInTabOrder().kind == Kind::TextBox, "the window starts with a box to type in");

// The box that has the focus at the start, its whole text selected, so that typing at once
// replaces the start value as in a box that Tab reaches.
inline constexpr Box kFirstFocus = *Box::Named(FirstInTabOrder().name);
