#include "events/input_cues.h"

#include "events/form8_events.h"
#include "model/number_text.h"

#include <optional>

namespace {

std::string StillInUse(const std::string &value)
{
    return "，计算仍使用上一个有效值 " + value;
}

} // namespace

std::string ChangeCue(
    Box box, ModelResult result, const WindowTexts &window, const BarAreaModel &model)
{
    const std::optional<InputBox> input = InputFor(box);
    if (!input || result == ModelResult::Success)
        return {};
    const BarRow &inUse = model.Row(input->row);
    if (input->quantity == Quantity::Count)
        return "根数应为 -32768 至 32767 之间的整数" + StillInUse(std::to_string(inUse.Count));
    // A number too large for the calculation is no typing mistake: the cue says which it is.
    const char *reason =
        number_text::IsNumeral(window.Text(box)) ? "数值超出计算范围" : "不是有效的数字";
    return reason + StillInUse(number_text::FormatGeneral(inUse.Diameter));
}

std::string ClickCue(ModelResult result, const WindowTexts &window, const BarAreaModel &model)
{
    if (result != ModelResult::ComputeOverflow)
        return {};
    // The box shows the last total unless nothing was computed yet, or the user typed over it.
    const std::string shown = window.Text(Box::Text5);
    const bool showsLastTotal = !shown.empty() && shown == model.TotalText();
    return showsLastTotal ? "结果超出数值范围，显示的是上一次的结果" : "结果超出数值范围";
}
