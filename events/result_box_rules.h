#pragma once

#include <functional>
#include <string>

// What the result box draws and says, for both front ends; each front end only measures and draws.

// A total as the result box draws it: a size in points and the text drawn at that size; wider
// where even the shortest form is too wide for the box at that size (a reader's minimum font
// size, an unusually wide face), to be drawn narrowed to the box's room, never cut.
struct FittedTotal
{
    double pointSize;
    std::string text;
    bool wider = false;
};

// Whether a text, drawn in the result box's face at a size in points, fits inside the box.
using FitsAtSize = std::function<bool(const std::string &text, double pointSize)>;

// The whole total at the largest size that fits, from the box's own size down in quarter points to
// kSmallestTotalPointSize (or the box's own, where that is smaller); where the whole total fits at
// none of them, the smallest size with the shorter form of ShortenedTotal at that size, wider
// where that form does not fit either.
FittedTotal FitTotal(const std::string &total, double ownPointSize, const FitsAtSize &fitsAt);

// The result box draws the fitted total unless the user is editing it: it has the focus or a
// selection, and its whole text is not what is selected.
bool DrawsFittedTotal(bool focused, bool hasSelection, bool selectedWhole);

// The press that brings the focus into the result box selects its whole text, as in a read-out:
// the fitted total stays drawn and a copy takes the whole total. A press into the box while it
// has the focus places the caret as in any box.
bool PressSelectsWholeTotal(bool hadFocus);

// What the result box says beside what it draws. Its tooltip: the reason of its mark, then the
// whole total when that is not drawn whole in the box's own size. Its accessible description:
// the reason alone, since a screen reader reads the box's value, the whole total, by itself.
struct ResultHint
{
    std::string toolTip;
    std::string description;
};
ResultHint HintForResult(const std::string &cue, const std::string &total, bool drawnWhole);
