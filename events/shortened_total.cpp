#include "events/shortened_total.h"

#include "model/number_text.h"

#include <algorithm>
#include <optional>

namespace {

constexpr char kEllipsis[] = "\u2026";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits of an exponent form cut before the ellipsis, longest first, the sign, the leading
// digit and the exponent whole; the shortest of them where none fits.
std::string CutBeforeExponent(const std::string &total, std::size_t exponent, const FitsInBox &fits)
{
    const std::string tail = total.substr(exponent);
    const std::size_t leading = total[0] == '-' ? 2 : 1; // the sign and the first digit
    if (exponent <= leading)
        return total; // one digit only: nothing to cut
    std::string shown;
    for (std::size_t kept = exponent - 1; kept >= leading; --kept) {
        if (total[kept - 1] == '.')
            continue; // "7.…" says no more than "7…"
        shown = total.substr(0, kept);
        shown += kEllipsis;
        shown += tail;
        if (fits(shown))
            break;
    }
    return shown;
}

} // namespace

std::string ShortenedTotal(const std::string &total, const FitsInBox &fits)
{
    if (total.empty() || fits(total))
        return total;
    if (const std::size_t exponent = total.find('E'); exponent != std::string::npos)
        return CutBeforeExponent(total, exponent, fits);
    // Fixed form: the digits after the point give way first, then the point.
    if (const std::size_t point = total.find('.'); point != std::string::npos) {
        for (std::size_t kept = total.size() - 1; kept > point + 1; --kept)
            if (const std::string shown = total.substr(0, kept) + kEllipsis; fits(shown))
                return shown;
        if (const std::string shown = total.substr(0, point) + kEllipsis; fits(shown))
            return shown;
    }
    // The whole digits do not fit: the exponent says how many there are. No more digits than the
    // total has, which would show the float's noise.
    const std::optional<double> value = number_text::ParseReal(total);
    if (!value)
        return std::string(kEllipsis);
    const auto digits = static_cast<int>(std::count_if(total.begin(), total.end(), IsDigit));
    for (int afterPoint = digits - 1; afterPoint > 0; --afterPoint)
        if (const std::string shown = number_text::FormatExponent(*value, afterPoint); fits(shown))
            return shown;
    return number_text::FormatExponent(*value, 0);
}
