#include "reference_total.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

double ReferenceSum(const ReferenceRow (&rows)[3])
{
    double areas[3];
    for (int i = 0; i < 3; ++i) {
        double area = rows[i].count;
        area *= 3.1415;
        area *= rows[i].diameter;
        area *= rows[i].diameter;
        area /= 4;
        areas[i] = area;
    }
    double sum = areas[1];
    sum += areas[0];
    sum += areas[2];
    return sum;
}

namespace {

// Adds one unit in the last place of a string of decimal digits, carrying to the left.
void IncrementDecimal(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::optional<double> ReferenceRoundedTotal(double sum)
{
    if (!std::isfinite(sum))
        return std::nullopt;

    // "%.14e" prints 15 significant digits: d.dddddddddddddde±x (one digit, then 14 after the
    // point). The program's rounding is defined on those 15 digits, so 2356.125 is a tie even
    // when the float below it is the one stored.
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%.14e", std::fabs(sum));
    std::string mantissa;
    mantissa += scientific[0];
    mantissa.append(scientific + 2, 14);
    const long exponent = std::strtol(scientific + 17, nullptr, 10); // after "d.<14 digits>e"

    // Write the 15 digits out in plain notation: the integer part and at least three decimals.
    std::string integerPart;
    std::string fractionPart;
    if (exponent >= 0) {
        const auto pointAt = static_cast<std::size_t>(exponent) + 1;
        std::string padded = mantissa;
        if (padded.size() < pointAt)
            padded.append(pointAt - padded.size(), '0');
        integerPart = padded.substr(0, pointAt);
        fractionPart = padded.substr(pointAt);
    } else {
        integerPart = "0";
        fractionPart = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    fractionPart.append(3, '0');

    // Round half away from zero on the third decimal: the magnitude is rounded, the sign follows.
    std::string hundredths = integerPart + fractionPart.substr(0, 2);
    if (fractionPart[2] >= '5')
        IncrementDecimal(hundredths);
    const bool isZero = hundredths.find_first_not_of('0') == std::string::npos;
    std::string text = (sum < 0 && !isZero) ? "-" : "";
    text += hundredths.substr(0, hundredths.size() - 2);
    text += '.';
    text += hundredths.substr(hundredths.size() - 2);

    const double rounded = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(rounded))
        return std::nullopt;
    return rounded;
}
