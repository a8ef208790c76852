#pragma once

#include <cstddef>
#include <functional>
#include <string>

// What the result box draws and says, for both front ends; each front end only measures and draws.

// A total as the result box draws it: a size in points and the text drawn at that size; whole
// where that is the whole total in the box's own size; wider where even the shortest form is too
// wide for the box at that size (a reader's minimum font size, an unusually wide face), to be
// drawn narrowed to the box's room, never cut.
struct FittedTotal
{
    double pointSize;
    std::string text;
    bool wider = false;
    bool whole = false;
};

// Whether a text, drawn in the result box's face at a size in points, fits inside the box.
using FitsAtSize = std::function<bool(const std::string &text, double pointSize)>;

// The whole total at the largest size that fits, from the box's own size down in quarter points to
// kSmallestTotalPointSize (or the box's own, where that is smaller); where the whole total fits at
// none of them, the smallest size with the shorter form of ShortenedTotal at that size, wider
// where that form does not fit either.
FittedTotal FitTotal(const std::string &total, double ownPointSize, const FitsAtSize &fitsAt);

// What the result box is doing at a moment, as its front end sees it.
struct ResultBoxState
{
    bool focused;
    bool hasSelection;
    bool selectedWhole; // it holds a text and all of it is selected (WholeTextSelected)
    bool fitsWhole; // the whole total fits the box in its own size, where the front end draws it
};

// The result box draws the fitted total where the whole total does not fit, unless the user is
// editing it: it has the focus or a selection, and its whole text is not what is selected.
bool DrawsFittedTotal(const ResultBoxState &box);

// Whether a box's whole text is selected: it holds a text, and the selection, from its start to
// its end in the front end's own units, is all of it. A selection of none starts below 0.
bool WholeTextSelected(
    std::ptrdiff_t length, std::ptrdiff_t selectionStart, std::ptrdiff_t selectionEnd);

// The press that brings the focus into the result box selects its whole text, as in a read-out:
// the fitted total stays drawn and a copy takes the whole total. A press into the box while it
// has the focus places the caret as in any box.
bool PressSelectsWholeTotal(bool hadFocus);

// The result box's tooltip: the reason of its mark, then the whole total when that is not drawn
// whole in the box's own size. Its description to screen readers is the reason alone, as any
// box's, since a screen reader reads the box's value, the whole total, by itself.
std::string ResultToolTip(const std::string &reason, const std::string &total, bool drawnWhole);
