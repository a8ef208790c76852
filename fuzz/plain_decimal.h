#pragma once

#include <optional>
#include <string>
#include <string_view>

// The fuzzers' own reading of a plain ASCII decimal number: optional sign, digits, optional point
// and digits (at least one digit in all), optional exponent; nothing around it. The C library's
// strtod reads exactly these texts whole, so it can serve as the judge of their value.
struct PlainDecimal
{
    std::string significant; // the mantissa digits from the first to the last nonzero one
};

std::optional<PlainDecimal> ReadPlainDecimal(std::string_view text);

// The same number typed with a Chinese input method in full-width mode.
std::string FullWidthTwin(std::string_view plainDecimal);

// strtod in the C locale (no fuzzer sets another), with the range error it reports.
struct StrtodResult
{
    double value;
    bool rangeError;
};
StrtodResult Strtod(const std::string &plainDecimal);
