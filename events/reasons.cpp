#include "events/reasons.h"

#include "events/form8_events.h"
#include "model/number_text.h"

#include <optional>

std::string ChangeCue(
    Box box, ModelResult result, const WindowTexts &window, const BarAreaModel &model)
{
    const std::optional<InputBox> input = InputFor(box);
    if (!input || result == ModelResult::Success)
        return {};
    const BarRow &inUse = model.Row(input->row);
    if (input->quantity == Quantity::Count)
        return kCountOutOfRange + (kStillInUse + std::to_string(inUse.Count));
    // A number too large for the calculation is no typing mistake: the cue says which it is.
    const char *reason =
        number_text::IsNumeral(window.Text(box)) ? kBeyondCalculation : kNotANumber;
    return reason + (kStillInUse + number_text::FormatGeneral(inUse.Diameter));
}

std::string ClickCue(
    ModelResult result, bool typedOver, const WindowTexts &window, const BarAreaModel &model)
{
    if (result != ModelResult::ComputeOverflow)
        return {};
    // The box shows the last total unless nothing was computed yet, or the user typed over it:
    // typed digits may read as a total, even as the model's "0" before any was computed.
    const std::string shown = window.Text(Box::Text5);
    const bool showsLastTotal = !typedOver && !shown.empty() && shown == model.TotalText();
    return showsLastTotal ? std::string(kTotalOutOfRange) + kShowingPrevious : kTotalOutOfRange;
}
