#include "events/result_box_rules.h"

#include "events/shortened_total.h"

#include <algorithm>
#include <cmath>
#include <utility>

FittedTotal FitTotal(const std::string &total, double ownPointSize, const FitsAtSize &fitsAt)
{
    if (total.empty() || fitsAt(total, ownPointSize))
        return {ownPointSize, total, false, true};
    constexpr double kStep = 0.25;
    const double smallest = std::min(ownPointSize, kSmallestTotalPointSize);
    const auto sizeAt = [&](int step) { return std::max(ownPointSize - step * kStep, smallest); };
    // The sizes own - k/4 for k = 0 … last; a smaller size never makes a text wider, so the
    // largest that fits is the first k at which the total fits, found by halving.
    const int last = static_cast<int>(std::ceil((ownPointSize - smallest) / kStep));
    int tooWide = 0; // the total does not fit at this step
    int fits = last + 1; // the first step known to fit; last + 1 while none is known
    while (fits - tooWide > 1) {
        const int middle = tooWide + (fits - tooWide) / 2;
        if (fitsAt(total, sizeAt(middle)))
            fits = middle;
        else
            tooWide = middle;
    }
    if (fits <= last)
        return {sizeAt(fits), total};
    const auto fitsSmallest = [&](const std::string &form) { return fitsAt(form, smallest); };
    std::string shown = ShortenedTotal(total, fitsSmallest);
    const bool wider = !fitsSmallest(shown);
    return {smallest, std::move(shown), wider};
}

bool DrawsFittedTotal(const ResultBoxState &box)
{
    return !box.fitsWhole && (box.selectedWhole || !(box.focused || box.hasSelection));
}

bool WholeTextSelected(
    std::ptrdiff_t length, std::ptrdiff_t selectionStart, std::ptrdiff_t selectionEnd)
{
    return length > 0 && selectionStart == 0 && selectionEnd == length;
}

bool PressSelectsWholeTotal(bool hadFocus)
{
    return !hadFocus;
}

std::string ResultToolTip(const std::string &reason, const std::string &total, bool drawnWhole)
{
    if (drawnWhole || total.empty())
        return reason;
    return reason.empty() ? total : reason + '\n' + total;
}
