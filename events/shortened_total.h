#pragma once

#include <functional>
#include <string>

// Before it draws a shorter form, a front end draws a total too wide for its box in smaller type,
// down to this size: small print, as in a status line, about 9 px at 96 dpi.
inline constexpr double kSmallestTotalPointSize = 7;

// Whether a text, drawn as the front end draws the result box, fits inside it.
using FitsInBox = std::function<bool(const std::string &text)>;

// The longest form of a total that fits its box, for both front ends. A shorter form never reads
// as a smaller number: the digits before the point are never cut unless an exponent says how many
// there were; and it always keeps the sign, the leading digit and the whole exponent, since a form
// without a digit says nothing of the value. The first of these that fits is drawn:
//   the whole total;
//   fewer digits after the point, cut before "…": "837832689.8…";
//   the exponent form of a total in fixed form, with as many digits as fit: "2.3561E+10";
//   the digits of an exponent form cut before "…", the exponent kept whole: "7.8…E+299".
// Where none fits, the shortest of them: "2E+10", "-7…E+299", which the front end then draws
// narrowed to the box. "…" alone only for a text that is no number.
std::string ShortenedTotal(const std::string &total, const FitsInBox &fits);
