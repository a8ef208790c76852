/*
 * Turns the control table's label references and captions into the words a screen reader speaks.
 * LabelsOf resolves names to entries of kControls, AccessibleName joins their captions or falls
 * back to the control's own, and ClickAnnouncement puts the result box's name before a total. The
 * pointers passed between them point into that table, so no caller frees them.
 */
#include "events/accessible_names.h"

#include <algorithm>
#include <iterator>

namespace {

bool IsAscii(char c)
{
    // UTF-8 sets the high bit in every byte of a character beyond ASCII, so the one byte beside a
    // space is enough to tell.
    return (static_cast<unsigned char>(c) & 0x80) == 0;
}

// A caption without the runs of spaces that stand between two characters beyond ASCII.
std::string Unspread(std::string_view caption)
{
    std::string said;
    for (std::size_t i = 0; i < caption.size();) {
        if (caption[i] != ' ') {
            said += caption[i++];
            continue;
        }
        const std::size_t end = caption.find_first_not_of(' ', i);
        // A run at the start or end of the caption lacks a neighbour and is kept, as is the space
        // in "A 算", since A is ASCII.
        const bool between = i > 0 && end != std::string_view::npos && !IsAscii(caption[i - 1])
            && !IsAscii(caption[end]);
        if (!between)
            said.append(caption.substr(i, end == std::string_view::npos ? end : end - i));
        i = end == std::string_view::npos ? caption.size() : end;
    }
    return said;
}

} // namespace

std::vector<const Control *> LabelsOf(const Control &control)
{
    std::vector<const Control *> labels;
    const std::string_view names = control.labelledBy;
    for (std::size_t start = 0; start < names.size();) {
        std::size_t end = names.find(' ', start);
        if (end == std::string_view::npos)
            end = names.size();
        const std::string_view name = names.substr(start, end - start);
        const auto *label = std::find_if(std::begin(kControls), std::end(kControls),
            [name](const Control &candidate) { return name == candidate.name; });
        // Doubled spaces in the list give an empty name, skipped here like a name that no control
        // bears.
        if (!name.empty() && label != std::end(kControls))
            labels.push_back(label);
        start = end + 1;
    }
    return labels;
}

std::string AccessibleName(const Control &control)
{
    if (control.kind == Kind::Label)
        return {};
    const std::vector<const Control *> labels = LabelsOf(control);
    if (labels.empty())
        return Unspread(control.caption);
    std::string name;
    for (const Control *label : labels) {
        if (!name.empty())
            name += ' ';
        name += label->caption;
    }
    return name;
}

std::string ClickAnnouncement(const std::string &clickReason, const std::string &total)
{
    if (!clickReason.empty())
        return clickReason;
    return AccessibleName(kResultBox.Row()) + ' ' + total;
}
