#pragma once

#include "form/control_table.h"

#include <QRect>
#include <QSize>

// The control table's twips in the toolkit's pixels.
constexpr QSize ClientSize()
{
    return {Pixels(kClientWidth), Pixels(kClientHeight)};
}

constexpr QRect PixelRect(const Control &control)
{
    return {
        Pixels(control.left), Pixels(control.top), Pixels(control.width), Pixels(control.height)};
}
