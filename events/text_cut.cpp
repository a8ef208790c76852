#include "events/text_cut.h"

CutEdges CutEdgesOf(double textWidth, double scrolledBy, double room)
{
    constexpr double kUnseen = 0.5;
    return {scrolledBy > kUnseen, textWidth - scrolledBy > room + kUnseen};
}
