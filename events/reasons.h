#pragma once

#include "events/form8_events.h"

#include <string>

// Why a box is marked: what it says about its text, as its tooltip and to screen readers, and
// beside the form on the page; empty when there is nothing to say. Both front ends show these
// words.

// The reasons' words, which the front ends' tests compose their expectations from.
inline constexpr char kNotANumber[] = "不是有效的数字";
inline constexpr char kBeyondCalculation[] = "数值超出计算范围";
inline constexpr char kCountOutOfRange[] = "根数应为 -32768 至 32767 之间的整数";
inline constexpr char kStillInUse[] = "，计算仍使用上一个有效值 "; // then the value in use
inline constexpr char kTotalOutOfRange[] = "结果超出数值范围";
inline constexpr char kShowingPrevious[] = "，显示的是上一次的结果"; // after kTotalOutOfRange

// After a box's Change: why its text is not used, and the value the calculation uses instead.
std::string ReasonFor(const ChangeOutcome &change);

// After a Click, for the result box: that the total is out of range, and, when the box still
// shows the last total, that it is the previous result.
std::string ReasonFor(const ClickOutcome &click);
