#include "tests/reference/reference_total.h"

#include "tests/reference/c_locale.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

// The magnitude in "%.*e" form with the given digits after the point, split into the digits
// without the point and the decimal exponent.
struct Scientific
{
    std::string digits;
    int exponent;
};
Scientific Split(const char *scientific)
{
    const std::string text = scientific;
    const std::size_t e = text.find('e');
    Scientific split {text.substr(0, 1), std::atoi(text.c_str() + e + 1)};
    if (e > 1)
        split.digits += text.substr(2, e - 2);
    return split;
}

} // namespace

double ReferenceSum(const ReferenceRows &rows)
{
    std::array<double, 3> areas {};
    for (std::size_t i = 0; i < 3; ++i) {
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

std::optional<double> ReferenceRoundedTotal(double sum)
{
    if (!std::isfinite(sum))
        return std::nullopt;
    const CLocale c;

    // "%.14e" prints 15 significant digits. The rounding is defined on those 15 digits, so
    // 2356.125 is a tie even when the float below it is the one stored.
    std::array<char, 64> buffer {};
    std::snprintf(buffer.data(), buffer.size(), "%.14e", std::fabs(sum));
    const Scientific scientific = Split(buffer.data());

    // Write the 15 digits out in plain notation: the integer part and at least three decimals.
    std::string integerPart;
    std::string fractionPart;
    if (scientific.exponent >= 0) {
        const auto pointAt = static_cast<std::size_t>(scientific.exponent) + 1;
        std::string padded = scientific.digits;
        if (padded.size() < pointAt)
            padded.append(pointAt - padded.size(), '0');
        integerPart = padded.substr(0, pointAt);
        fractionPart = padded.substr(pointAt);
    } else {
        integerPart = "0";
        fractionPart = std::string(static_cast<std::size_t>(-scientific.exponent - 1), '0')
            + scientific.digits;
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

std::string ReferenceText(double value)
{
    if (value == 0)
        return "0";
    const CLocale c;
    std::array<char, 64> buffer {};
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, std::fabs(value));
        if (std::strtod(buffer.data(), nullptr) == std::fabs(value))
            break;
    }
    const Scientific scientific = Split(buffer.data());
    const std::string &digits = scientific.digits;
    std::string text = value < 0 ? "-" : "";
    if (scientific.exponent >= 15 || scientific.exponent < -4) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        std::snprintf(buffer.data(), buffer.size(), "E%+03d", scientific.exponent);
        return text + buffer.data();
    }
    if (scientific.exponent < 0)
        return text + "0." + std::string(static_cast<std::size_t>(-scientific.exponent - 1), '0')
            + digits;
    const auto integerDigits = static_cast<std::size_t>(scientific.exponent) + 1;
    if (digits.size() <= integerDigits)
        return text + digits + std::string(integerDigits - digits.size(), '0');
    return text + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}
