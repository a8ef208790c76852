/*
 * Turns window events into model calls: a table lookup picks the row and quantity a box feeds, and
 * a click shows the total.
 */
#include "events/form8_events.h"

#include <algorithm>
#include <string>

std::optional<InputBox> InputFor(Box box)
{
    const auto *input = std::find_if(std::begin(kInputBoxes), std::end(kInputBoxes),
        [box](const InputBox &candidate) { return candidate.box == box; });
    if (input == std::end(kInputBoxes))
        return std::nullopt;
    return *input;
}

Form8Events::Form8Events(BarAreaModel &model, WindowTexts &window)
    : m_model(model)
    , m_window(window)
{ }

void Form8Events::Load()
{
    // A box already holding its start text raises no Change, so its value would not reach the
    // model.
    for (const InputBox &input : kInputBoxes)
        m_window.SetText(input.box, std::string(input.startText));
}

ModelResult Form8Events::Change(Box box)
{
    const std::optional<InputBox> input = InputFor(box);
    if (!input)
        return ModelResult::Success;
    const std::string text = m_window.Text(box);
    return input->quantity == Quantity::Diameter ? m_model.SetDiameter(input->row, text)
                                                 : m_model.SetCount(input->row, text);
}

ModelResult Form8Events::Command1Click()
{
    const ModelResult result = m_model.ComputeTotal();
    // On overflow Text5 keeps its text, which ClickCue compares with the last total.
    if (result == ModelResult::Success)
        m_window.SetText(Box::Text5, m_model.TotalText());
    return result;
}
