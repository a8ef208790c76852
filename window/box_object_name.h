#pragma once

#include "events/window_texts.h"

#include <QString>

// A box's objectName in the window: its control name, as events/ names it.
inline QString BoxObjectName(Box box)
{
    const std::string_view name = BoxName(box);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
