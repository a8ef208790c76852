#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The reference's total: the area formula, the rounding to hundredths and the text shown, written
// apart from model/ on decimal digit strings.
struct ReferenceRow
{
    double diameter = 0;
    std::int16_t count = 0;
};
using ReferenceRows = std::array<ReferenceRow, 3>;

// The unrounded sum: each row ((count * 3.1415) * d) * d / 4, added as (row 2 + row 1) + row 3.
double ReferenceSum(const ReferenceRows &rows);

// The sum brought to 15 significant digits, then rounded half away from zero to hundredths, and
// read back as a float; a value that rounds to zero is +0. Nothing when the sum, or the rounded
// value, is not finite: the total overflows.
std::optional<double> ReferenceRoundedTotal(double sum);

// The general number form: the fewest significant digits that read back as the same value, plain
// from 1e-4 to below 1e15, "d.dddE+XX" beyond; zero is "0".
std::string ReferenceText(double value);
