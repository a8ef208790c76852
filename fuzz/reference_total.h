#pragma once

#include <cstdint>
#include <optional>

// The total as the calculator must compute it, written independently of model/ so that the
// fuzzers can compare the two. Nothing here is used by the program.
struct ReferenceRow
{
    double diameter;
    std::int16_t count;
};

// The unrounded sum: each row ((count * 3.1415) * d) * d / 4, added as (row 2 + row 1) + row 3.
double ReferenceSum(const ReferenceRow (&rows)[3]);

// The sum rounded half away from zero to two decimals, after first bringing it to 15 significant
// digits, and read back as a float. Nothing when the sum, or the rounded value, is not finite.
std::optional<double> ReferenceRoundedTotal(double sum);
