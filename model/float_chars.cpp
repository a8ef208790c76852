#include "model/float_chars.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#if defined(__cpp_lib_to_chars) && !defined(QUILLOMET_FLOAT_CHARS_FALLBACK)
#define QUILLOMET_STD_FLOAT_CHARS 1
#include <system_error>
#else
#define QUILLOMET_STD_FLOAT_CHARS 0
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#endif

namespace float_chars {

#if QUILLOMET_STD_FLOAT_CHARS

bool UsesFallback()
{
    return false;
}

std::optional<double> Read(std::string_view text)
{
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc {} || last != end)
        return std::nullopt; // beyond the float range, either way
    return value;
}

namespace {

template<typename... Format>
std::string ToChars(std::size_t capacity, double value, Format... format)
{
    std::string text(capacity, '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, format...);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

} // namespace

std::string Scientific(double value, int precision)
{
    // Sign, digit, point, the digits, "e+308".
    const std::size_t capacity = static_cast<std::size_t>(std::max(precision, 0)) + 16;
    return ToChars(capacity, value, std::chars_format::scientific, precision);
}

std::string ShortestFixed(double value)
{
    return ToChars(400, value, std::chars_format::fixed);
}

std::string ShortestScientific(double value)
{
    return ToChars(32, value, std::chars_format::scientific);
}

#else // the C library's conversions, laid out as std::to_chars lays its texts out

bool UsesFallback()
{
    return true;
}

namespace {

// While one of these lives, the calling thread reads and writes numbers in the "C" locale,
// whatever locale the program has set (a decimal comma, say).
class CNumericLocale
{
public:
    CNumericLocale()
        : m_previous(uselocale(CLocale()))
    { }
    ~CNumericLocale() { uselocale(m_previous); }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    static locale_t CLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }

    locale_t m_previous;
};

// What to_chars writes for the values that have no digits.
std::optional<std::string> SpecialText(double value)
{
    if (std::isnan(value))
        return std::string(std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value))
        return std::string(value < 0 ? "-inf" : "inf");
    return std::nullopt;
}

// printf's "%.*e" or "%.*f" in the "C" locale.
std::string Printed(const char *format, int precision, double value)
{
    const CNumericLocale c;
    const int size = std::snprintf(nullptr, 0, format, precision, value);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

double ReadBack(const std::string &text)
{
    const CNumericLocale c;
    return std::strtod(text.c_str(), nullptr);
}

// A positive finite value as significant digits d1 d2 ... dn and the exponent of d1:
// d1.d2...dn × 10^exponent.
struct Decimal
{
    std::string digits;
    int exponent = 0;
};

Decimal Parts(const std::string &scientific)
{
    Decimal decimal;
    const std::size_t e = scientific.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (scientific[i] != '.')
            decimal.digits += scientific[i];
    decimal.exponent = std::atoi(scientific.c_str() + e + 1);
    return decimal;
}

std::string ScientificText(const Decimal &decimal)
{
    std::string text(1, decimal.digits[0]);
    if (decimal.digits.size() > 1) {
        text += '.';
        text.append(decimal.digits, 1);
    }
    text += decimal.exponent < 0 ? "e-" : "e+";
    const std::string exponent = std::to_string(std::abs(decimal.exponent));
    if (exponent.size() < 2)
        text += '0';
    return text + exponent;
}

// The next decimal of as many digits above or below.
Decimal Neighbour(Decimal decimal, bool up)
{
    std::string &digits = decimal.digits;
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(0, 1, '1');
            digits.pop_back();
            ++decimal.exponent;
        } else {
            ++digits[i - 1];
        }
    } else if (digits.find_first_not_of('0', 1) == std::string::npos && digits[0] == '1') {
        digits.assign(digits.size(), '9'); // 1.00e5 - 1 unit is 9.99e4
        --decimal.exponent;
    } else {
        std::size_t i = digits.size();
        while (digits[i - 1] == '0')
            digits[--i] = '9';
        --digits[i - 1];
    }
    return decimal;
}

// A decimal of this many significant digits that reads back as the value: the nearest one, or
// the nearest on the other side where the value's lower neighbour is nearer than its upper one.
std::optional<Decimal> RoundTrip(double magnitude, int digitCount)
{
    const std::string nearest = Printed("%.*e", digitCount - 1, magnitude);
    const double readBack = ReadBack(nearest);
    if (readBack == magnitude)
        return Parts(nearest);
    const Decimal other = Neighbour(Parts(nearest), readBack < magnitude);
    if (ReadBack(ScientificText(other)) == magnitude)
        return other;
    return std::nullopt;
}

// The fewest significant digits that read back as the value, as to_chars and Ryu give them:
// among decimals of that length the nearest to the value, a tie to the even digit. Some decimal
// of n digits reads back whenever one of fewer does, so the count is found by bisection; 17 are
// always enough.
Decimal Shortest(double magnitude)
{
    if (magnitude == 0)
        return {"0", 0};
    int low = 1;
    int high = 17;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (RoundTrip(magnitude, middle))
            high = middle;
        else
            low = middle + 1;
    }
    Decimal decimal = *RoundTrip(magnitude, low);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    return decimal;
}

std::string Sign(double value)
{
    return std::signbit(value) ? "-" : "";
}

} // namespace

std::optional<double> Read(std::string_view text)
{
    const std::string number(text);
    const double value = ReadBack(number);
    if (std::isinf(value))
        return std::nullopt;
    // Digits that are not all zeros, read as zero, are below the float range.
    if (value == 0 && number.find_first_of("123456789") < number.find_first_of("eE"))
        return std::nullopt;
    return value;
}

std::string Scientific(double value, int precision)
{
    if (std::optional<std::string> special = SpecialText(value))
        return *special;
    return Printed("%.*e", precision, value);
}

std::string ShortestFixed(double value)
{
    if (std::optional<std::string> special = SpecialText(value))
        return *special;
    // From 2^53 on every double is a whole number, and to_chars writes all its digits exactly.
    constexpr double kWholeFrom = 9007199254740992.0;
    if (std::fabs(value) >= kWholeFrom)
        return Printed("%.*f", 0, value);
    const Decimal decimal = Shortest(std::fabs(value));
    std::string text = Sign(value);
    if (decimal.exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-decimal.exponent - 1), '0');
        text += decimal.digits;
        return text;
    }
    const auto wholeDigits = static_cast<std::size_t>(decimal.exponent) + 1;
    if (decimal.digits.size() <= wholeDigits) {
        text += decimal.digits;
        text.append(wholeDigits - decimal.digits.size(), '0');
    } else {
        text.append(decimal.digits, 0, wholeDigits);
        text += '.';
        text.append(decimal.digits, wholeDigits);
    }
    return text;
}

std::string ShortestScientific(double value)
{
    if (std::optional<std::string> special = SpecialText(value))
        return *special;
    return Sign(value) + ScientificText(Shortest(std::fabs(value)));
}

#endif

} // namespace float_chars
