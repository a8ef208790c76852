#pragma once

#include <optional>
#include <string>
#include <string_view>

// The few conversions between doubles and decimal text that the number texts need, in the one
// place that knows which C++ library it is built with. Where the library has <charconv> for
// floating point (__cpp_lib_to_chars: GCC's libstdc++), these are std::from_chars and
// std::to_chars; where it has not (the libc++ of Debian 12's Emscripten), the C library gives
// the same texts: strtod and snprintf in the "C" locale, whatever locale the program runs in.
// Neither knows a locale: the point is always '.'.
namespace float_chars {

// Whether the fallback is built in, for the tests.
bool UsesFallback();

// The value of a decimal number that has passed the syntax check, without a leading '+':
// [-]digits[.digits][(e|E)[sign]digits]. Nothing when it is beyond the float range: above the
// largest float, or so small that it would read as zero.
std::optional<double> Read(std::string_view text);

// std::to_chars(value, chars_format::scientific, precision): "2.3561e+10".
std::string Scientific(double value, int precision);

// std::to_chars(value, chars_format::fixed) and (value, chars_format::scientific): the shortest
// text that reads back as the same value, "1234.5" and "1.2345e+03".
std::string ShortestFixed(double value);
std::string ShortestScientific(double value);

} // namespace float_chars
