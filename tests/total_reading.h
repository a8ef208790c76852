#pragma once

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

// What a reader takes a total drawn in a shorter form for: the values it may stand for. A form
// that has dropped digits ("…") stands for every value that starts with the digits shown; an
// exponent form without an ellipsis for the values that round to it. "…" alone stands for
// nothing, and reads as no number at all.
struct TotalReading
{
    bool readsAsNoNumber = false;
    bool negative = false;
    long double low = 0; // of the magnitude
    long double high = 0;
};

inline std::optional<TotalReading> ReadTotal(std::string shown)
try {
    const std::string ellipsis = "\u2026";
    TotalReading reading;
    if (shown == ellipsis) {
        reading.readsAsNoNumber = true;
        return reading;
    }
    if (!shown.empty() && shown[0] == '-') {
        reading.negative = true;
        shown.erase(0, 1);
    }
    int exponent = 0;
    if (const std::size_t e = shown.find('E'); e != std::string::npos) {
        exponent = std::stoi(shown.substr(e + 1));
        shown.erase(e);
    }
    const std::size_t cut = shown.find(ellipsis);
    const bool dropped = cut != std::string::npos;
    if (dropped) {
        if (cut + ellipsis.size() != shown.size())
            return std::nullopt;
        shown.erase(cut);
    }
    const std::size_t point = shown.find('.');
    const int decimals = point == std::string::npos ? 0 : int(shown.size() - point - 1);
    if (shown.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    const long double scale = std::pow(10.0L, exponent);
    if (shown.empty()) { // "…E+10": some number of that order
        if (!dropped)
            return std::nullopt;
        reading.low = scale;
        reading.high = 10 * scale;
        return reading;
    }
    const long double digits = std::stold(shown);
    const long double unit = std::pow(10.0L, exponent - decimals);
    if (dropped) {
        reading.low = digits * scale;
        reading.high = digits * scale + unit;
    } else {
        reading.low = digits * scale - unit / 2;
        reading.high = digits * scale + unit / 2;
    }
    return reading;
} catch (const std::logic_error &) { // no digits where they belong: not a number
    return std::nullopt;
}

// Whether the total is one of the values that its shorter form stands for.
inline bool ReadsAs(const std::string &shown, double total)
{
    const std::optional<TotalReading> reading = ReadTotal(shown);
    if (!reading)
        return false;
    if (reading->readsAsNoNumber)
        return true;
    const long double magnitude = std::fabs(static_cast<long double>(total));
    const long double slack = magnitude * 1e-15L; // the float's own last digit
    return reading->negative == (total < 0) && magnitude >= reading->low - slack
        && magnitude <= reading->high + slack;
}
