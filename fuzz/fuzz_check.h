#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken property ends the run with a message; libFuzzer then keeps the input as a reproducer.
#define FUZZ_CHECK(condition, text)                                                                \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzz_check::Fail(#condition, __FILE__, __LINE__, (text));                              \
    } while (false)

namespace fuzz_check {

// The text with every byte outside printable ASCII as \xHH, so a reproducer can be typed back.
inline std::string Escaped(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            escaped += c;
        } else {
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        }
    }
    return escaped;
}

[[noreturn]] inline void Fail(
    const char *condition, const char *file, int line, std::string_view text)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n  text: \"%s\"\n", file, line, condition,
        Escaped(text).c_str());
    std::abort();
}

} // namespace fuzz_check
