#pragma once

// Where a box's text runs past the edges of its room, for both front ends: each measures its box
// and draws a sign at each edge that cuts the text, so that a number cut there is not read as a
// shorter one.

struct CutEdges
{
    bool left;
    bool right;
};

// The edges that cut a text laid out on one line textWidth pixels wide, seen through a room of
// some pixels whose left edge lies scrolledBy pixels right of the text's start (less than zero
// where the text starts inside the room). A cut of a pixel or less is none: it hides no more than
// a glyph's own margin, and a browser rounds the measures it gives to whole pixels.
CutEdges CutEdgesOf(double textWidth, double scrolledBy, double room);
