#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Conversions between the boxes' texts and numbers. They do not depend on the locale: the decimal
// point is always '.', and the full-width forms that Chinese input methods type are read as their
// ASCII twins.
namespace number_text {

// A finite 64-bit float, or nothing when the text is not a number or lies beyond the float range.
std::optional<double> ParseReal(std::string_view text);

// Whether the text is written as a number, of any size: "1e400" is one, beyond the float range.
bool IsNumeral(std::string_view text);

// A whole number in -32768 ... 32767 (written as "2", "2.0" or "2e1"), or nothing.
std::optional<std::int16_t> ParseCount(std::string_view text);

// The "0.00" pattern: at least one digit before the point, exactly two after it, a leading minus
// for a negative value. The value is first brought to 15 significant digits, then rounded half
// away from zero, so a sum that reads 2356.125 shows 2356.13. A value that rounds to zero has no
// sign.
std::string FormatTwoDecimals(double value);

// The general number form: the shortest text that reads back as the same value, with no trailing
// zeros, in plain decimal notation for ordinary magnitudes and "7.85375E+299" beyond them. Zero
// has no sign.
std::string FormatGeneral(double value);

// The exponent form with the given count of digits after the point, rounded to the nearest:
// "2.3561E+10" for 23560778777.36 and 4 digits.
std::string FormatExponent(double value, int digitsAfterPoint);

} // namespace number_text
