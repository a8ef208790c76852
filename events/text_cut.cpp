/*
 * Measures what overhangs each edge, beyond a small tolerance.
 */
#include "events/text_cut.h"

CutEdges CutEdgesOf(double textWidth, double scrolledBy, double room)
{
    constexpr double kUnseen = 1;
    // Width 100, scrolled 30, room 50: 70 > 51, cut right too.
    return {scrolledBy > kUnseen, textWidth - scrolledBy > room + kUnseen};
}
