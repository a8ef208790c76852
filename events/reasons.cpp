/*
 * Joins fixed phrases into a box's words; both overloads work from the outcome alone, reading
 * neither model nor window.
 */
#include "events/reasons.h"

std::string ReasonFor(const ChangeOutcome &change)
{
    const char *why = "";
    switch (change.refusal) {
    case Refusal::None:
        return {};
    case Refusal::NotANumber:
        why = kNotANumber;
        break;
    case Refusal::BeyondCalculation:
        why = kBeyondCalculation;
        break;
    case Refusal::CountOutOfRange:
        why = kCountOutOfRange;
        break;
    }
    // The parentheses build a std::string first: without them two character pointers would be
    // added, which does not compile.
    return why + (kStillInUse + change.valueInUse);
}

std::string ReasonFor(const ClickOutcome &click)
{
    if (click.result != ModelResult::ComputeOverflow)
        return {};
    return click.showsPreviousTotal ? std::string(kTotalOutOfRange) + kShowingPrevious
                                    : kTotalOutOfRange;
}
