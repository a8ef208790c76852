/*
 * Reads a box's text as a number in two stages, then settles a diameter or a count from it. The
 * text is first folded to ASCII, then walked one character at a time through a transition table
 * that collects sign, mantissa digits and exponent. A diameter takes its value from strtod on the
 * cleaned text, while a count is worked out from the decimal digits alone and never passes through
 * floating point. Both go through the same recogniser, so they agree on what is a number at all.
 */
#include "tests/reference/reference_number.h"

#include "tests/reference/c_locale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Encodes in one to three bytes, which reaches U+FFFF and no further; a larger code point would
// spill out of the lead byte. U+FF0B, for instance, becomes EF BC 8B.
std::string Utf8(char32_t codePoint)
{
    std::string bytes;
    if (codePoint < 0x80) {
        bytes += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes += static_cast<char>(0xC0 | (codePoint >> 6));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | (codePoint >> 12));
        bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return bytes;
}

struct Twin
{
    char32_t wide;
    char ascii;
};

// What Chinese input methods type for the keys of a number, in full-width or Chinese punctuation
// mode; the digits U+FF10 ... U+FF19 come on top.
constexpr std::array kTwins = {
    Twin {U'\uFF0B', '+'}, // full-width plus
    Twin {U'\uFF0D', '-'}, // full-width hyphen-minus
    Twin {U'\u2212', '-'}, // minus sign
    Twin {U'\uFF0E', '.'}, // full-width full stop
    Twin {U'\u3002', '.'}, // ideographic full stop
    Twin {U'\uFF61', '.'}, // halfwidth ideographic full stop
    Twin {U'\uFF45', 'e'}, Twin {U'\uFF25', 'E'}, Twin {U'\u3000', ' '}, // ideographic space
};

// The text with every twin as its ASCII character; nothing when any other non-ASCII character
// (or a byte that is no UTF-8) is in it, since no such character is part of a number.
std::optional<std::string> AsciiForms(std::string_view text)
{
    // Built once, on the first call: the ten digits fill the first slots and kTwins the rest,
    // hence the size of kTwins plus 10.
    static const auto wideForms = [] {
        std::array<std::pair<std::string, char>, kTwins.size() + 10> forms;
        for (int digit = 0; digit < 10; ++digit)
            forms[static_cast<std::size_t>(digit)] = {
                Utf8(U'\uFF10' + static_cast<char32_t>(digit)), static_cast<char>('0' + digit)};
        for (std::size_t i = 0; i < kTwins.size(); ++i)
            forms[10 + i] = {Utf8(kTwins[i].wide), kTwins[i].ascii};
        return forms;
    }();
    std::string ascii;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ascii += text[i++];
            continue;
        }
        // Near the end of the text substr returns fewer bytes than asked for, so a character cut
        // short matches no form and the text is refused.
        const auto *const form = std::find_if(wideForms.begin(), wideForms.end(),
            [&](const auto &wide) { return text.substr(i, wide.first.size()) == wide.first; });
        if (form == wideForms.end())
            return std::nullopt;
        ascii += form->second;
        i += form->first.size();
    }
    return ascii;
}

// A table-driven recogniser, deliberately unlike the program's hand-written scanner.
enum State {
    // The order is load-bearing: each value is the row index into kNext and the index into
    // kAccepting.
    Leading,
    Sign,
    Integer,
    LonePoint,
    Fraction,
    ExponentMark,
    ExponentSign,
    Exponent,
    Trailing,
    Dead
};
// These values are the column indexes of kNext, in the same order.
enum CharClass { SpaceChar, SignChar, DigitChar, PointChar, ExponentChar, OtherChar };

// The states in which the text may end. "5." ends in Fraction and is accepted; "." ends in
// LonePoint and "1e" in ExponentMark, and both are refused.
constexpr bool kAccepting[] = {false, false, true, false, true, false, false, true, true, false};

// clang-format off
constexpr std::array<std::array<State, 6>, 10> kNext = {{
    //               space     sign          digit     point      e/E           other
    /* Leading */   {{Leading,  Sign,         Integer,  LonePoint, Dead,         Dead}},
    /* Sign */      {{Dead,     Dead,         Integer,  LonePoint, Dead,         Dead}},
    /* Integer */   {{Trailing, Dead,         Integer,  Fraction,  ExponentMark, Dead}},
    /* LonePoint */ {{Dead,     Dead,         Fraction, Dead,      Dead,         Dead}},
    /* Fraction */  {{Trailing, Dead,         Fraction, Dead,      ExponentMark, Dead}},
    /* ExpMark */   {{Dead,     ExponentSign, Exponent, Dead,      Dead,         Dead}},
    /* ExpSign */   {{Dead,     Dead,         Exponent, Dead,      Dead,         Dead}},
    /* Exponent */  {{Trailing, Dead,         Exponent, Dead,      Dead,         Dead}},
    /* Trailing */  {{Trailing, Dead,         Dead,     Dead,      Dead,         Dead}},
    /* Dead */      {{Dead,     Dead,         Dead,     Dead,      Dead,         Dead}},
}};
// clang-format on

CharClass Classify(char c)
{
    // White space is listed out rather than asked of isspace, whose answer depends on the locale.
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return SpaceChar;
    case '+':
    case '-':
        return SignChar;
    case '.':
        return PointChar;
    case 'e':
    case 'E':
        return ExponentChar;
    default:
        return (c >= '0' && c <= '9') ? DigitChar : OtherChar;
    }
}

// Far beyond any exponent that matters, and far from overflowing once the digits are counted in.
constexpr std::int64_t kSaturated = 1'000'000'000'000;

} // namespace

std::optional<ReferenceNumber> ReadNumber(std::string_view text)
{
    const std::optional<std::string> ascii = AsciiForms(text);
    if (!ascii)
        return std::nullopt;
    State state = Leading;
    ReferenceNumber number;
    std::string mantissa;
    std::int64_t fractionDigits = 0;
    std::int64_t writtenExponent = 0;
    bool negativeExponent = false;
    for (const char c : *ascii) {
        state = kNext[state][Classify(c)];
        switch (state) {
        case Dead:
            return std::nullopt;
        case Leading:
        case Trailing:
            // Goes straight to the next character, past the append below, which keeps the space
            // out of number.ascii.
            continue; // the space around the number
        case Sign:
            number.negative = c == '-';
            break;
        case Integer:
            mantissa += c;
            break;
        case Fraction:
            // The point of "5.2" itself leads into Fraction, so it must be kept out of the digits
            // and their count.
            if (c != '.') {
                mantissa += c;
                ++fractionDigits;
            }
            break;
        case ExponentSign:
            negativeExponent = c == '-';
            break;
        case Exponent:
            // Clamping at every digit keeps the next multiplication by ten within 64 bits, however
            // long the exponent is.
            writtenExponent = std::min(kSaturated, writtenExponent * 10 + (c - '0'));
            break;
        case LonePoint:
        case ExponentMark:
            break;
        }
        number.ascii += c;
    }
    if (!kAccepting[state])
        return std::nullopt;

    const auto first = mantissa.find_first_not_of('0');
    // significant stays empty, which is how the callers recognise a written zero; the sign and
    // ascii are kept.
    if (first == std::string::npos)
        return number; // zero, whatever the exponent
    const auto last = mantissa.find_last_not_of('0');
    number.significant = mantissa.substr(first, last - first + 1);
    // Zeros dropped from the end go back into the exponent. "12.50e3" has mantissa 1250, two
    // fraction digits and one trailing zero: significant 125, exponent 3 - 2 + 1 = 2.
    const auto trailingZeros = static_cast<std::int64_t>(mantissa.size() - 1 - last);
    number.exponent =
        (negativeExponent ? -writtenExponent : writtenExponent) - fractionDigits + trailingZeros;
    return number;
}

double Strtod(const std::string &ascii)
{
    // Must outlive the strtod call: under a decimal-comma locale strtod would stop at the point of
    // "2.5" and the check below would abort.
    const CLocale c;
    char *end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    if (end != ascii.c_str() + ascii.size()) {
        std::fprintf(stderr, "reference: strtod does not read all of \"%s\"\n", ascii.c_str());
        std::abort();
    }
    return value;
}

std::optional<double> ReferenceDiameter(std::string_view text)
{
    const std::optional<ReferenceNumber> number = ReadNumber(text);
    if (!number)
        return std::nullopt;
    const double value = Strtod(number->ascii);
    // Overflow gives infinity. A zero result is accepted only if zero was written: "0e5" passes,
    // "1e-400" does not.
    if (!std::isfinite(value) || (value == 0 && !number->significant.empty()))
        return std::nullopt;
    return value;
}

std::optional<std::int16_t> ReferenceCount(std::string_view text)
{
    const std::optional<ReferenceNumber> number = ReadNumber(text);
    if (!number)
        return std::nullopt;
    // Has to come before stol, which throws on an empty string.
    if (number->significant.empty())
        return std::int16_t {0};
    // A fraction, or six digits or more.
    if (number->exponent < 0
        || static_cast<std::int64_t>(number->significant.size()) + number->exponent > 5)
        return std::nullopt;
    // At most five digits are left here, zeros included, so neither stol nor the loop can
    // overflow. "3.2e2" arrives as 32 with exponent 1 and gives 320.
    long value = std::stol(number->significant);
    for (std::int64_t i = 0; i < number->exponent; ++i)
        value *= 10;
    if (number->negative)
        value = -value;
    // Tested after the sign is applied, because the range is lopsided: -32768 passes, 32768 does
    // not.
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::string FullWidthTwin(std::string_view ascii)
{
    std::string twin;
    // The two ranges run in parallel, 0xFEE0 apart: '5' (0x35) becomes U+FF15.
    for (const char c : ascii)
        twin += Utf8(static_cast<char32_t>(static_cast<unsigned char>(c)) + 0xFEE0);
    return twin;
}
