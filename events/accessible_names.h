#pragma once

#include "form/boxes.h"

#include <string>
#include <string_view>
#include <vector>

// The labels that name a control, from its labelledBy column, in that order.
std::vector<const Control *> LabelsOf(const Control &control);

// What a screen reader says for a box or the button, for every front end: the captions of the
// labels that name it, one space between ("第一排钢筋 钢筋直径"); a control that no label names
// says its own caption, without the spaces that spread a Chinese caption out for the eye
// ("计  算" says "计算"). Empty for a label, which is read as its caption.
std::string AccessibleName(const Control &control);

// What a screen reader hears after each press of the button, for every front end: the result
// box's name and the new total ("最终钢筋面积 508.92"), or, where the press gave no total, the
// reason alone (the result box's reason after the Click), never the box's old text as if new.
std::string ClickAnnouncement(const std::string &clickReason, const std::string &total);
