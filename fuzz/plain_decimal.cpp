/*
 * Walks text through a state table to decide whether it is a plain decimal and collects its
 * significant digits, then offers two conversions of such text: a full-width UTF-8 spelling and a
 * strtod reading. The conversions do no syntax check of their own, and the strtod one aborts on
 * text that is not consumed whole.
 */
#include "plain_decimal.h"

#include <array>
#include <cerrno>
#include <cstdlib>

namespace {

// A table-driven recogniser, deliberately unlike the program's hand-written scanner.
enum State {
    Start,
    Sign,
    Integer,
    LonePoint,
    Fraction,
    ExponentMark,
    ExponentSign,
    Exponent,
    Dead
};
enum CharClass { SignChar, DigitChar, PointChar, ExponentChar, OtherChar };

// Indexed by State, so its order must follow the enum. "5." is accepted because the point after a
// digit already leads to Fraction, while "." stops in LonePoint and "1e" in ExponentMark.
constexpr bool kAccepting[] = {false, false, true, false, true, false, false, true, false};

// clang-format off
constexpr std::array<std::array<State, 5>, 9> kNext = {{
    //              sign          digit     point      e/E           other
    /* Start */    {{Sign,         Integer,  LonePoint, Dead,         Dead}},
    /* Sign */     {{Dead,         Integer,  LonePoint, Dead,         Dead}},
    /* Integer */  {{Dead,         Integer,  Fraction,  ExponentMark, Dead}},
    /* LonePoint */{{Dead,         Fraction, Dead,      Dead,         Dead}},
    /* Fraction */ {{Dead,         Fraction, Dead,      ExponentMark, Dead}},
    /* ExpMark */  {{ExponentSign, Exponent, Dead,      Dead,         Dead}},
    /* ExpSign */  {{Dead,         Exponent, Dead,      Dead,         Dead}},
    /* Exponent */ {{Dead,         Exponent, Dead,      Dead,         Dead}},
    /* Dead */     {{Dead,         Dead,     Dead,      Dead,         Dead}},
}};
// clang-format on

CharClass Classify(char c)
{
    switch (c) {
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

} // namespace

std::optional<PlainDecimal> ReadPlainDecimal(std::string_view text)
{
    State state = Start;
    std::string mantissa;
    for (const char c : text) {
        const State next = kNext[state][Classify(c)];
        if (next == Dead)
            return std::nullopt;
        // Exponent digits lead to Exponent and are left out: "12e5" collects "12".
        if (Classify(c) == DigitChar && (next == Integer || next == Fraction))
            mantissa += c;
        state = next;
    }
    if (!kAccepting[state])
        return std::nullopt;
    // "0.0500" collects "00500" and yields "5"; inner zeros stay, so "10.20" yields "102". A
    // number with only zeros returns an empty string, distinct from the nullopt of a rejected
    // text.
    const auto first = mantissa.find_first_not_of('0');
    if (first == std::string::npos)
        return PlainDecimal {};
    const auto last = mantissa.find_last_not_of('0');
    return PlainDecimal {mantissa.substr(first, last - first + 1)};
}

std::string FullWidthTwin(std::string_view plainDecimal)
{
    std::string twin;
    for (const char c : plainDecimal) {
        // Full-width forms are U+FF01..U+FF5E, ASCII '!'..'~' shifted by 0xFEE0; in UTF-8 these
        // are EF BC 81..EF BD 9E.
        const unsigned codePoint = static_cast<unsigned char>(c) + 0xFEE0u;
        // Three-byte UTF-8: '5' (0x35) becomes U+FF15, written EF BC 95.
        twin += static_cast<char>(0xE0 | (codePoint >> 12));
        twin += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        twin += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return twin;
}

StrtodResult Strtod(const std::string &plainDecimal)
{
    // strtod sets errno on a range error but never clears it, so an older ERANGE would be reported
    // as this call's.
    errno = 0;
    char *end = nullptr;
    const double value = std::strtod(plainDecimal.c_str(), &end);
    const bool rangeError = errno == ERANGE;
    if (end != plainDecimal.c_str() + plainDecimal.size())
        std::abort(); // the recogniser and strtod disagree on what a number is: fix the fuzzer
    return {value, rangeError};
}
