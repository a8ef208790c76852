#include "model/number_text.h"

#include "model/float_chars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace number_text {
namespace {

// The parts of a number as written: sign, digits before and after the point, and the exponent.
struct DecimalText
{
    std::string_view unpadded; // the whole number, without the white space around it
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0; // saturated: a text can't be long enough to reach the limit
};

struct Twin
{
    std::string_view wide;
    char ascii;
};

// What Chinese input methods type, in full-width or Chinese-punctuation mode, for the keys of a
// number.
constexpr std::array kTwins = {
    Twin {"\uFF10", '0'},
    Twin {"\uFF11", '1'},
    Twin {"\uFF12", '2'},
    Twin {"\uFF13", '3'},
    Twin {"\uFF14", '4'},
    Twin {"\uFF15", '5'},
    Twin {"\uFF16", '6'},
    Twin {"\uFF17", '7'},
    Twin {"\uFF18", '8'},
    Twin {"\uFF19", '9'},
    Twin {"\uFF0B", '+'},
    Twin {"\uFF0D", '-'},
    Twin {"\u2212", '-'},
    Twin {"\uFF0E", '.'},
    Twin {"\u3002", '.'},
    Twin {"\uFF61", '.'},
    Twin {"\uFF45", 'e'},
    Twin {"\uFF25", 'E'},
    Twin {"\u3000", ' '},
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Replaces the full-width twins by ASCII. Any other byte is kept, so it fails the syntax later.
std::string ToAscii(std::string_view text)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ascii += text[i++];
            continue;
        }
        bool replaced = false;
        for (const Twin &twin : kTwins) {
            if (text.substr(i, twin.wide.size()) == twin.wide) {
                ascii += twin.ascii;
                i += twin.wide.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            ascii += text[i++];
    }
    return ascii;
}

// [space] [sign] digits [. digits] [(e|E) [sign] digits] [space], with at least one mantissa
// digit. Nothing else is a number: no "inf", no hexadecimal, no grouping, no decimal comma.
std::optional<DecimalText> Split(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);

    DecimalText number;
    number.unpadded = text;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    const auto digitsFrom = [&text, &i]() {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };
    number.integerDigits = digitsFrom();
    if (i < text.size() && text[i] == '.') {
        ++i;
        number.fractionDigits = digitsFrom();
    }
    if (number.integerDigits.empty() && number.fractionDigits.empty())
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        const std::string_view exponentDigits = digitsFrom();
        if (exponentDigits.empty())
            return std::nullopt;
        constexpr std::int64_t kSaturated = std::int64_t {1} << 40;
        for (const char digit : exponentDigits)
            number.exponent = std::min(kSaturated, number.exponent * 10 + (digit - '0'));
        if (negativeExponent)
            number.exponent = -number.exponent;
    }
    if (i != text.size())
        return std::nullopt;
    return number;
}

std::string_view TrimLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view {} : digits.substr(first);
}

std::string_view TrimTrailingZeros(std::string_view digits)
{
    const std::size_t last = digits.find_last_not_of('0');
    return last == std::string_view::npos ? std::string_view {} : digits.substr(0, last + 1);
}

} // namespace

bool IsNumeral(std::string_view text)
{
    return Split(ToAscii(text)).has_value();
}

std::optional<double> ParseReal(std::string_view text)
{
    const std::string ascii = ToAscii(text);
    const std::optional<DecimalText> split = Split(ascii);
    if (!split)
        return std::nullopt;
    // The syntax is checked; the reading is exact, but knows no leading '+'.
    std::string_view number = split->unpadded;
    if (number.front() == '+')
        number.remove_prefix(1);
    return float_chars::Read(number);
}

std::optional<std::int16_t> ParseCount(std::string_view text)
{
    const std::string ascii = ToAscii(text);
    const std::optional<DecimalText> number = Split(ascii);
    if (!number)
        return std::nullopt;

    // Decide wholeness on the decimal digits themselves, not on a rounded float: 32767.0000000001
    // is not a count.
    std::string digits {number->integerDigits};
    digits += number->fractionDigits;
    std::int64_t pointPosition =
        static_cast<std::int64_t>(number->integerDigits.size()) + number->exponent;
    const std::string_view withoutLeading = TrimLeadingZeros(digits);
    pointPosition -= static_cast<std::int64_t>(digits.size() - withoutLeading.size());
    const std::string_view significant = TrimTrailingZeros(withoutLeading);
    if (significant.empty())
        return std::int16_t {0};
    const auto significantCount = static_cast<std::int64_t>(significant.size());
    if (pointPosition < significantCount || pointPosition > 5)
        return std::nullopt;

    std::int32_t magnitude = 0;
    for (const char digit : significant)
        magnitude = magnitude * 10 + (digit - '0');
    for (std::int64_t i = significantCount; i < pointPosition; ++i)
        magnitude *= 10;
    const std::int32_t value = number->negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int16_t>::min()
        || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::string FormatTwoDecimals(double value)
{
    if (!std::isfinite(value))
        return {};
    // 15 significant digits, "d.dddddddddddddde[+-]x", whatever the locale.
    const std::string scientific = float_chars::Scientific(std::fabs(value), 14);
    std::string digits;
    digits += scientific[0];
    digits += scientific.substr(2, 14);
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);

    // value * 100 = digits * 10^(exponent - 12): either whole already, or drop the digits below the
    // hundredths and round half away from zero on the first of them.
    const int dropped = 12 - exponent;
    std::string hundredths;
    if (dropped <= 0) {
        hundredths = digits + std::string(static_cast<std::size_t>(-dropped), '0');
    } else if (dropped <= static_cast<int>(digits.size())) {
        const std::size_t kept = digits.size() - static_cast<std::size_t>(dropped);
        std::uint64_t whole = kept == 0 ? 0 : std::stoull(digits.substr(0, kept));
        if (digits[kept] >= '5')
            ++whole;
        hundredths = std::to_string(whole);
    } else {
        hundredths = "0";
    }
    if (hundredths.size() < 3)
        hundredths.insert(0, 3 - hundredths.size(), '0');

    const bool isZero = hundredths.find_first_not_of('0') == std::string::npos;
    std::string text = (value < 0 && !isZero) ? "-" : "";
    text.append(hundredths, 0, hundredths.size() - 2);
    text += '.';
    text.append(hundredths, hundredths.size() - 2, 2);
    return text;
}

namespace {

std::string WithCapitalExponent(std::string text)
{
    if (const std::size_t e = text.find('e'); e != std::string::npos)
        text[e] = 'E';
    return text;
}

} // namespace

std::string FormatExponent(double value, int digitsAfterPoint)
{
    return WithCapitalExponent(float_chars::Scientific(value, digitsAfterPoint));
}

std::string FormatGeneral(double value)
{
    if (value == 0)
        return "0";
    // Beyond these magnitudes plain notation would be long runs of zeros.
    const double magnitude = std::fabs(value);
    const bool exponentForm = magnitude >= 1e15 || magnitude < 1e-4;
    return WithCapitalExponent(
        exponentForm ? float_chars::ShortestScientific(value) : float_chars::ShortestFixed(value));
}

} // namespace number_text
