#pragma once

#include "events/window_texts.h"
#include "model/bar_area_model.h"

#include <optional>
#include <string>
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
    { Box("Text1"), 1, Quantity::Diameter, "18" },
    { Box("Text2"), 1, Quantity::Count,    "2"  },
    { Box("Text3"), 2, Quantity::Diameter, "20" },
    { Box("Text4"), 2, Quantity::Count,    "0"  },
    { Box("Text6"), 3, Quantity::Diameter, "22" },
    { Box("Text7"), 3, Quantity::Count,    "0"  },
};
// clang-format on

// The input that a box feeds; nothing for the result box.
std::optional<InputBox> InputFor(Box box);

// Why a Change did not store its box's text.
enum class Refusal {
    None, // it was stored
    NotANumber, // a diameter that is no number
    BeyondCalculation, // a diameter written as a number, too large for the calculation
    CountOutOfRange, // a count that is no whole number the model can hold
};

// What a Change decided: whether the text is now the box's value, and if not, why, and the value
// the calculation goes on using, as a box would show it.
struct ChangeOutcome
{
    Refusal refusal = Refusal::None;
    std::string valueInUse;
};

// What a Click decided: whether the total was computed and shown, and, where it was not, whether
// the result box still shows the last total (rather than nothing, or what the user typed there).
struct ClickOutcome
{
    ModelResult result = ModelResult::Success;
    bool showsPreviousTotal = false;
};

// The window's reactions to its events. The values live in the model, the texts in the window;
// they keep only whether the result box shows a total of theirs. Each replaces texts, then shows
// each box's reason and announces through the window, and returns what it decided.
class Form8Events
{
public:
    Form8Events(BarAreaModel &model, WindowTexts &window);

    // Fills the empty input boxes; each box's Change stores its value.
    void Load();
    // Raised after every change of a box's text by the user: stores the box's whole text as its
    // value and shows the box's reason. The result box feeds nothing: a change there makes what it
    // shows the user's.
    ChangeOutcome Change(Box box);
    // Computes the total and, when it is in range, shows it in the result box; shows the result
    // box's reason and announces the press.
    ClickOutcome Click();

private:
    // Replaces a box's text; a different text raises the box's Change before this returns.
    void Replace(Box box, const std::string &text);

    BarAreaModel &m_model;
    WindowTexts &m_window;
    // The result box shows the total of the last Click that gave one, untouched since.
    bool m_resultShowsTotal = false;
};
