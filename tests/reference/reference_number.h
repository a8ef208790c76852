#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The reference's reading of a box's text, written apart from model/ so that the two must be
// wrong in the same way to agree: a table-driven recogniser for the syntax, the C library's strtod
// for a diameter's value, and the decimal digits for a count. Texts are UTF-8.

// A number as written: [space] [sign] digits [. digits] [(e|E) [sign] digits] [space], with at
// least one mantissa digit; space is C's white space and the ideographic space. The full-width
// forms a Chinese input method types count as their ASCII twins. Nothing else is a number.
struct ReferenceNumber
{
    std::string ascii; // the number in ASCII without the space around it, as strtod reads it
    bool negative = false;
    std::string significant; // the mantissa digits from the first to the last nonzero one
    std::int64_t exponent = 0; // the value is significant x 10^exponent (saturated far out)
};
std::optional<ReferenceNumber> ReadNumber(std::string_view text);

// strtod in the C locale on a number's ascii. Ends the program when strtod does not read the
// whole text: then the recogniser and strtod disagree on what a number is, and the reference is
// wrong.
double Strtod(const std::string &ascii);

// A diameter: strtod's value to the last bit, or nothing when the text is not a number or lies
// beyond the float range either way (too large, or nonzero but too small to be told from zero).
std::optional<double> ReferenceDiameter(std::string_view text);

// A count: a whole number in -32768 ... 32767, decided on the decimal digits, so that
// 32767.0000000000000001 is not whole though strtod reads it as 32767; or nothing.
std::optional<std::int16_t> ReferenceCount(std::string_view text);

// The same ASCII text typed in full-width mode: '!' ... '~' as U+FF01 ... U+FF5E.
std::string FullWidthTwin(std::string_view ascii);
