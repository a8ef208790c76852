#pragma once

#include "events/window_texts.h"
#include "model/bar_area_model.h"

#include <string>

// What a box says about its text, as its tooltip and to screen readers, with its mark; empty
// when there is nothing to say. Both front ends show these words. A box's text is read only
// when there is something to say, so a keystroke in a valid box copies nothing.

// After a box's Change: why its text is not used, and the value the calculation uses instead.
std::string ChangeCue(
    Box box, ModelResult result, const WindowTexts &window, const BarAreaModel &model);

// After a Click, for the result box: that the total is out of range, and, when the box still
// shows the last total, that it is the previous result.
std::string ClickCue(ModelResult result, const WindowTexts &window, const BarAreaModel &model);
