#pragma once

#include "events/window_texts.h"
#include "model/bar_area_model.h"

#include <optional>
#include <string_view>

enum class Quantity { Diameter, Count };

// Which model value a text box feeds, and the text the window starts with.
struct InputBox
{
    Box box;
    int row;
    Quantity quantity;
    std::string_view startText;
};

// In the order the window fills them at Load.
// clang-format off
inline constexpr InputBox kInputBoxes[] = {
    { Box::Text1, 1, Quantity::Diameter, "18" },
    { Box::Text2, 1, Quantity::Count,    "2"  },
    { Box::Text3, 2, Quantity::Diameter, "20" },
    { Box::Text4, 2, Quantity::Count,    "0"  },
    { Box::Text6, 3, Quantity::Diameter, "22" },
    { Box::Text7, 3, Quantity::Count,    "0"  },
};
// clang-format on

// The input that a box feeds; nothing for the result box.
std::optional<InputBox> InputFor(Box box);

// The window's reactions to its events. They keep no state: the values live in the model, the
// texts in the window.
class Form8Events
{
public:
    Form8Events(BarAreaModel &model, WindowTexts &window);

    // Fills the empty input boxes; each box's Change stores its value.
    void Load();
    // Stores the box's whole text as its value. The result box feeds nothing and always succeeds.
    ModelResult Change(Box box);
    // Computes the total and, when it is in range, shows it in the result box.
    ModelResult Command1Click();

private:
    BarAreaModel &m_model;
    WindowTexts &m_window;
};
