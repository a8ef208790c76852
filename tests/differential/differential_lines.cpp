// Prints one line for every conversion of a table of edge cases, of seeded random texts and of
// random doubles (bit patterns among them), and for every step of random sequences of the
// window's events. Built natively and as WebAssembly (tests/differential/CMakeLists.txt), it must
// print the same lines both ways: tests/differential/differential_test.sh compares them.
//   differential_lines [seed]
// Everything random comes from the seed through splitmix64 alone: the distributions of <random>
// differ between C++ libraries. Under QUILLOMET_TEST_LOCALE it runs in that locale (a decimal
// comma), which must change nothing.
#include "events/form8_events.h"
#include "events/shortened_total.h"
#include "events/window_texts.h"
#include "model/bar_area_model.h"
#include "model/float_chars.h"
#include "model/number_text.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

class Random
{
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    { }

    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // 0 ... bound - 1; the tiny bias does not matter here.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool OneIn(int n) { return Below(n) == 0; }

private:
    std::uint64_t m_state;
};

std::string out;

void Flush()
{
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
}

void Line(const std::string &line)
{
    out += line;
    out += '\n';
    if (out.size() > (1u << 20))
        Flush();
}

// Every byte outside printable ASCII escaped: a line stays one line, and Node's console, which
// decodes the wasm's output as UTF-8, passes it on unchanged.
std::string Shown(const std::string &text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '\\' || c == '"') {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

std::uint64_t Bits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string Hex(std::uint64_t bits)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, bits >>= 4)
        text[static_cast<std::size_t>(i)] = kHex[bits & 15];
    return text;
}

std::string Number(double value)
{
    return Hex(Bits(value));
}

// Exact decimal arithmetic on digit strings, for the texts that lie exactly halfway between two
// doubles: the hardest ones for a reader to round alike.
using Digits = std::vector<int>; // least significant first

void Multiply(Digits &digits, int factor)
{
    int carry = 0;
    for (int &digit : digits) {
        const int product = digit * factor + carry;
        digit = product % 10;
        carry = product / 10;
    }
    while (carry) {
        digits.push_back(carry % 10);
        carry /= 10;
    }
}

// The exact decimal text of mantissa × 2^exponent.
std::string ExactText(std::uint64_t mantissa, int exponent)
{
    Digits digits;
    for (; mantissa; mantissa /= 10)
        digits.push_back(static_cast<int>(mantissa % 10));
    if (digits.empty())
        digits.push_back(0);
    int point = 0; // digits after the point
    for (int i = 0; i < exponent; ++i)
        Multiply(digits, 2);
    for (int i = 0; i < -exponent; ++i) {
        Multiply(digits, 5); // × 2^-1 = × 5 / 10
        ++point;
    }
    while (static_cast<int>(digits.size()) <= point)
        digits.push_back(0);
    std::string text;
    for (std::size_t i = digits.size(); i-- > 0;) {
        text += static_cast<char>('0' + digits[i]);
        if (static_cast<int>(i) == point && point > 0)
            text += '.';
    }
    return text;
}

// The texts halfway between a positive finite double and the next one up, and just below and
// above halfway.
std::vector<std::string> HalfwayTexts(double value)
{
    const std::uint64_t bits = Bits(value);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t {1} << 52) - 1);
    int exponent = -1074;
    if (biased > 0) {
        mantissa |= std::uint64_t {1} << 52;
        exponent = biased - 1075;
    }
    const std::string half = ExactText(2 * mantissa + 1, exponent - 1);
    std::string below = half;
    if (below.back() == '5')
        below.back() = '4';
    else
        below += "4999";
    return {half, below, half + "0000000000000000000001"};
}

const std::vector<std::string> kEdgeTexts = {
    "",
    " ",
    "0",
    "-0",
    "+0",
    "00",
    "0.",
    ".0",
    ".",
    "-",
    "+",
    "e",
    "1e",
    "1e+",
    "e5",
    "1.e5",
    ".5",
    "5.",
    "-.5",
    "+.5e-1",
    "18",
    "2",
    "20",
    "22",
    " 18 ",
    "\t18\n",
    "\v\f\r18",
    "1 8",
    "1,5",
    "1.5.",
    "1..5",
    "--1",
    "+-1",
    "1e--5",
    "1e5.5",
    "0x10",
    "0X1p3",
    "inf",
    "-inf",
    "INF",
    "nan",
    "NaN",
    "infinity",
    "1e308",
    "1.7976931348623157e308",
    "1.7976931348623158e308",
    "1.7976931348623159e308",
    "1.8e308",
    "1e309",
    "1e400",
    "-1e400",
    "1e-307",
    "2.2250738585072014e-308",
    "2.2250738585072011e-308",
    "1e-310",
    "4.9e-324",
    "5e-324",
    "3e-324",
    "2.5e-324",
    "2.4703282292062328e-324",
    "2.4703282292062327e-324",
    "2e-324",
    "1e-324",
    "1e-400",
    "-1e-400",
    "0e999999999",
    "0.000e-99999999999999999999",
    "1e99999999999999999999",
    "1e-99999999999999999999",
    "9007199254740993",
    "9007199254740992.5",
    "123456789012345678901234567890",
    "0.1",
    "0.2",
    "0.3",
    "2356.125",
    "2356.135",
    "0.005",
    "0.015",
    "0.025",
    "1.005",
    "2.675",
    "32767",
    "32768",
    "-32768",
    "-32769",
    "32767.0",
    "32767.0000000001",
    "3.2767e4",
    "3.2768e4",
    "2e1",
    "2.0",
    "2.5",
    "-2.5e0",
    "0.0002e4",
    "1e5",
    "1e-5",
    "100000e-5",
    "00000000000000000000000000000002",
    "2.00000000000000000000000000000",
    "\xEF\xBC\x91\xEF\xBC\x98",
    "\xEF\xBC\x8D\xEF\xBC\x92\xEF\xBC\x8E\xEF\xBC\x95",
    "\xE2\x88\x92\x35",
    "\xEF\xBC\x91\xE3\x80\x82\xEF\xBC\x95",
    "\xEF\xBC\x91\xEF\xBD\xA1\x35",
    "1\xEF\xBD\x85\x35",
    "1\xEF\xBC\xA5\x35",
    "\xE3\x80\x80\x31\x38\xE3\x80\x80",
    "\xEF\xBC",
    "\xFF\xFE",
    "\xC2\xA0\x31",
    "1\xE2\x80\xAF\x30\x30\x30",
    "\xD9\xA1",
    "\xE4\xB8\x80",
    "18\xE6\xAF\xAB\xE7\xB1\xB3",
    std::string("1\0"
                "2",
        3),
};

const std::vector<double> kEdgeValues = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.1,
    0.5,
    0.005,
    0.015,
    0.125,
    0.375,
    2.5,
    1e-4,
    9.999999999999999e-5,
    1e-5,
    1.5e-4,
    0.00012345678901234567,
    1e15,
    999999999999999.9,
    999999999999999.0,
    1e15 - 0.125,
    1e16,
    9007199254740992.0,
    9007199254740993.0,
    1e21,
    1e22,
    1e23,
    1.5e300,
    7.85375e299,
    1.7976931348623157e308,
    -1.7976931348623157e308,
    2.2250738585072014e-308,
    2.2250738585072009e-308,
    4.9406564584124654e-324,
    -4.9406564584124654e-324,
    1e-310,
    508.92,
    508.923,
    1451.37,
    2356.125,
    2356.135,
    23560778777.36,
    837832689.87,
    5e-324 * 3,
    123456789012345.67,
    0.3,
    0.1 + 0.2,
    1.0 / 3.0,
    2.0 / 3.0,
    100.0,
    1e100,
    1e-100,
    32767.0,
    -32768.0,
    9.5,
    0.045,
    1.005,
    2.675,
    1e14 + 0.5,
    4503599627370495.5,
    5e-5,
    5e-4,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    FromBits(0x7FF0000000000001u),
    FromBits(0xFFF8000000000001u),
};

// A random text, mostly of a number's pieces, some of them as Chinese input methods type them.
std::string RandomText(Random &random)
{
    static const std::array<const char *, 24> kPieces = {"0", "1", "5", "9", ".", "e", "E", "+",
        "-", " ", "\t", "\xEF\xBC\x91", "\xEF\xBC\x90", "\xEF\xBC\x8E", "\xE3\x80\x82",
        "\xEF\xBC\x8D", "\xE2\x88\x92", "\xEF\xBD\x85", "\xE3\x80\x80", "x", ",", "\xEF\xBC",
        "\xC2\xA0", "3"};
    std::string text;
    switch (random.Below(4)) {
    case 0: { // pieces at random
        const int count = random.Between(0, 12);
        for (int i = 0; i < count; ++i)
            text += kPieces[static_cast<std::size_t>(random.Below(kPieces.size()))];
        return text;
    }
    default: { // a number as written, with now and then a flaw
        if (random.OneIn(6))
            text += " ";
        if (random.OneIn(4))
            text += random.OneIn(2) ? "-" : (random.OneIn(2) ? "+" : "\xEF\xBC\x8D");
        const int whole = random.OneIn(10) ? 0 : random.Between(1, random.OneIn(8) ? 40 : 8);
        for (int i = 0; i < whole; ++i)
            text += static_cast<char>('0' + random.Below(10));
        if (random.OneIn(2) || whole == 0) {
            text += random.OneIn(12) ? "\xEF\xBC\x8E" : ".";
            const int fraction = random.Between(0, random.OneIn(8) ? 40 : 6);
            for (int i = 0; i < fraction; ++i)
                text += static_cast<char>('0' + random.Below(10));
        }
        if (random.OneIn(3)) {
            text += random.OneIn(2) ? "e" : "E";
            if (random.OneIn(2))
                text += random.OneIn(2) ? "-" : "+";
            const int exponent = random.OneIn(5) ? random.Between(0, 400) : random.Between(0, 30);
            text += std::to_string(exponent);
        }
        if (random.OneIn(20)) {
            // One draw a statement: the order in which arguments are computed is the compiler's.
            const auto at =
                static_cast<std::size_t>(random.Below(static_cast<int>(text.size()) + 1));
            text.insert(at, kPieces[static_cast<std::size_t>(random.Below(kPieces.size()))]);
        }
        if (random.OneIn(6))
            text += random.OneIn(2) ? " " : "\xE3\x80\x80";
        return text;
    }
    }
}

// A random double: any bit pattern, or one of the magnitudes the calculator meets.
double RandomValue(Random &random)
{
    switch (random.Below(5)) {
    case 0:
        return FromBits(random.Next());
    case 1: // hundredths, as totals are
        return static_cast<double>(random.Next() % 100000000000u) / 100;
    case 2: { // a row's area, as the model computes it
        const double diameter = static_cast<double>(random.Between(1, 100000)) / 100;
        const double count = random.Between(-32768, 32767);
        return count * BarAreaModel::kBarAreaPi * diameter * diameter / BarAreaModel::kAreaDivisor;
    }
    case 3: { // any magnitude, a random mantissa
        const auto mantissa = static_cast<double>(random.Next() >> 11);
        return std::ldexp(mantissa, random.Between(-1130, 970));
    }
    default: { // near a power of ten: the edges of the fixed and exponent forms
        const int decade = random.Between(-8, 20);
        const double power = std::pow(10.0, decade);
        const std::uint64_t bits = Bits(power);
        return FromBits(bits + static_cast<std::uint64_t>(random.Between(-3, 3)));
    }
    }
}

void ParseLines(const std::string &text)
{
    const std::optional<double> real = number_text::ParseReal(text);
    Line("ParseReal " + Shown(text) + " " + (real ? Number(*real) : "-"));
    const std::optional<std::int16_t> count = number_text::ParseCount(text);
    Line("ParseCount " + Shown(text) + " " + (count ? std::to_string(*count) : "-"));
    Line("IsNumeral " + Shown(text) + " " + (number_text::IsNumeral(text) ? "1" : "0"));
}

void FormatLines(double value)
{
    const std::string bits = Number(value);
    const std::string general = number_text::FormatGeneral(value);
    Line("FormatGeneral " + bits + " " + general);
    if (std::isfinite(value)) {
        const std::optional<double> back = number_text::ParseReal(general);
        Line("ReadBack " + bits + " " + (back ? Number(*back) : "-"));
    }
    Line("FormatTwoDecimals " + bits + " " + number_text::FormatTwoDecimals(value));
    for (const int digits : {0, 1, 2, 4, 9, 14, 16, 17, 20})
        Line("FormatExponent" + std::to_string(digits) + " " + bits + " "
            + number_text::FormatExponent(value, digits));
}

std::size_t CodePoints(const std::string &text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

void ShortenedLines(const std::string &total)
{
    const std::size_t length = CodePoints(total);
    for (std::size_t width = 0; width <= length + 1; ++width) {
        const std::string shown = ShortenedTotal(
            total, [width](const std::string &text) { return CodePoints(text) <= width; });
        Line("ShortenedTotal " + Shown(total) + " " + std::to_string(width) + " " + Shown(shown));
    }
}

// A window as the page's binding is one (web/page_binding.cpp): each text the procedures set
// into a box, each start shown, each reason shown and each announcement is a line.
class LoggedWindow final : public WindowTexts
{
public:
    std::string Text(Box box) const override { return m_texts[box.Index()]; }

    void SetText(Box box, const std::string &text) override
    {
        Line("setText " + std::string(box.Name()) + " " + Shown(text));
        m_texts[box.Index()] = text;
    }

    void ShowStart(Box box) override { Line("showStart " + std::string(box.Name())); }

    void ShowReason(Box box, const std::string &reason) override
    {
        Line("reason " + std::string(box.Name()) + " " + Shown(reason));
    }

    void Announce(const std::string &words) override { Line("announce " + Shown(words)); }

    // What the user types replaces the box's text, then the page raises its Change.
    void Type(Box box, const std::string &text)
    {
        m_texts[box.Index()] = text;
        const ChangeOutcome change = m_events.Change(box);
        Line("change " + std::to_string(static_cast<int>(change.refusal)) + " "
            + Shown(change.valueInUse));
    }

    void Click()
    {
        const ClickOutcome click = m_events.Click();
        Line("click " + std::to_string(static_cast<int>(click.result)) + " "
            + (click.showsPreviousTotal ? "previous" : "-"));
    }

    void Load() { m_events.Load(); }

    void State()
    {
        std::string line = "model";
        for (int row = 1; row <= BarAreaModel::kRowCount; ++row) {
            line += ' ';
            line += Number(m_model.Row(row).Diameter);
            line += 'x';
            line += std::to_string(m_model.Row(row).Count);
        }
        Line(line + " total " + Number(m_model.TotalArea()) + " " + m_model.TotalText());
    }

private:
    BarAreaModel m_model;
    std::array<std::string, kBoxCount> m_texts;
    Form8Events m_events {m_model, *this};
};

void Sequence(Random &random)
{
    LoggedWindow window;
    window.Load();
    const int steps = random.Between(1, 40);
    for (int step = 0; step < steps; ++step) {
        if (random.OneIn(4)) {
            window.Click();
        } else {
            const Box box =
                Box::At(static_cast<std::size_t>(random.Below(static_cast<int>(kBoxCount))));
            std::string text;
            switch (random.Below(4)) {
            case 0: // a large diameter or count, to overflow the total
                text = std::to_string(random.Between(1, 9)) + "e";
                text += std::to_string(random.Between(100, 310));
                break;
            case 1:
                text = std::to_string(random.Between(-40000, 40000));
                break;
            default:
                text = RandomText(random);
            }
            window.Type(box, text);
        }
        window.State();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (const char *locale = std::getenv("QUILLOMET_TEST_LOCALE")) {
        if (!std::setlocale(LC_ALL, locale)) {
            std::fprintf(stderr, "differential_lines: no locale %s here\n", locale);
            return 2;
        }
        std::fprintf(stderr, "differential_lines: in %s, decimal point \"%s\"\n", locale,
            std::localeconv()->decimal_point);
    }
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20261225;
    std::fprintf(stderr, "differential_lines: seed %llu, %s\n",
        static_cast<unsigned long long>(seed),
        float_chars::UsesFallback() ? "C library conversions" : "<charconv> conversions");
    Random random(seed);

    for (const std::string &text : kEdgeTexts)
        ParseLines(text);
    for (int i = 0; i < 60000; ++i)
        ParseLines(RandomText(random));
    for (int i = 0; i < 400; ++i) {
        double value = std::fabs(RandomValue(random));
        if (!std::isfinite(value))
            value = 1.5;
        for (const std::string &text : HalfwayTexts(value))
            ParseLines(text);
    }
    for (const std::string &text : {std::string(100000, '9'), "0." + std::string(100000, '0') + "1",
             "1" + std::string(5000, '0') + "e-5000", std::string(20000, '1') + "e-19990"})
        ParseLines(text);

    for (const double value : kEdgeValues)
        FormatLines(value);
    // Each power of two lies nearer its lower neighbour than its upper one: the shortest text
    // that reads back is not always the nearest of its length.
    for (int exponent = -1074; exponent <= 1023; ++exponent)
        FormatLines(std::ldexp(1.0, exponent));
    for (int i = 0; i < 25000; ++i)
        FormatLines(RandomValue(random));

    for (const double value : kEdgeValues)
        ShortenedLines(number_text::FormatGeneral(value));
    for (int i = 0; i < 2000; ++i)
        ShortenedLines(number_text::FormatGeneral(RandomValue(random)));

    for (int i = 0; i < 1500; ++i)
        Sequence(random);
    Line("end");
    Flush();
    return 0;
}
