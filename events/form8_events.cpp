#include "events/form8_events.h"

#include "events/accessible_names.h"
#include "events/reasons.h"
#include "model/number_text.h"

#include <algorithm>
#include <iterator>

std::optional<InputBox> InputFor(Box box)
{
    const auto *input = std::find_if(std::begin(kInputBoxes), std::end(kInputBoxes),
        [box](const InputBox &candidate) { return candidate.box == box; });
    if (input == std::end(kInputBoxes))
        return std::nullopt;
    return *input;
}

namespace {

// Why the model refused a box's text, and the value it goes on using.
ChangeOutcome Refused(const InputBox &input, const std::string &text, const BarAreaModel &model)
{
    const BarRow &inUse = model.Row(input.row);
    if (input.quantity == Quantity::Count)
        return {Refusal::CountOutOfRange, std::to_string(inUse.Count)};
    // A number too large for the calculation is no typing mistake: the reason says which it is.
    const Refusal refusal =
        number_text::IsNumeral(text) ? Refusal::BeyondCalculation : Refusal::NotANumber;
    return {refusal, number_text::FormatGeneral(inUse.Diameter)};
}

} // namespace

Form8Events::Form8Events(BarAreaModel &model, WindowTexts &window)
    : m_model(model)
    , m_window(window)
{ }

void Form8Events::Load()
{
    for (const InputBox &input : kInputBoxes)
        Replace(input.box, std::string(input.startText));
}

ChangeOutcome Form8Events::Change(Box box)
{
    const std::optional<InputBox> input = InputFor(box);
    if (!input) {
        m_resultShowsTotal = false;
        return {};
    }
    const std::string text = m_window.Text(box);
    const ModelResult result = input->quantity == Quantity::Diameter
        ? m_model.SetDiameter(input->row, text)
        : m_model.SetCount(input->row, text);
    const ChangeOutcome outcome =
        result == ModelResult::Success ? ChangeOutcome {} : Refused(*input, text, m_model);
    m_window.ShowReason(box, ReasonFor(outcome));
    return outcome;
}

ClickOutcome Form8Events::Click()
{
    const ModelResult result = m_model.ComputeTotal();
    const ClickOutcome outcome {result, result != ModelResult::Success && m_resultShowsTotal};
    if (result == ModelResult::Success) {
        Replace(kResultBox, m_model.TotalText());
        // Even where the user had typed the same digits there: they are the total now.
        m_resultShowsTotal = true;
    }
    const std::string reason = ReasonFor(outcome);
    m_window.ShowReason(kResultBox, reason);
    m_window.Announce(ClickAnnouncement(reason, m_window.Text(kResultBox)));
    return outcome;
}

void Form8Events::Replace(Box box, const std::string &text)
{
    if (text != m_window.Text(box)) {
        m_window.SetText(box, text);
        Change(box);
    }
    // A number too wide for its box, scrolled to its end, would read as a far smaller one.
    m_window.ShowStart(box);
}
