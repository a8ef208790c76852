/*
 * Walks the arguments once, left to right, and the first that settles the matter ends the walk:
 * help or version gives 0, a refusal gives 2. Toolkit options are only matched by name against two
 * tables, and argv is left unchanged. An empty result means that the walk reached the end.
 */
#include "window/command_line.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#ifndef QUILLOMET_VERSION
#error "QUILLOMET_VERSION must give the program's version"
#endif

namespace {

constexpr std::string_view kHelp = R"(Usage: quillomet [OPTION]...
Quillomet (钢筋截面面积计算): for up to three rows of steel reinforcing bars, the total
cross-section area of all bars, from each row's bar diameter and number of bars.

  -h, --help     show this help and exit
      --version  show the version and exit

The options of the Qt toolkit are taken too, for instance -platform NAME, -display DISPLAY,
-style STYLE and -reverse.
)";

// The toolkit's own options, which it takes out of the command line itself; it accepts them
// with one dash or two.
constexpr std::array kToolkitOptionsWithValue {"platform", "platformpluginpath", "platformtheme",
    "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle", "display", "geometry", "style",
    "stylesheet", "session", "qmljsdebugger"};
constexpr std::array kToolkitFlags {"reverse", "widgetcount", "nograb", "dograb", "sync"};

bool Names(const auto &options, std::string_view name)
{
    // Comparing with a string_view compares characters, not the addresses of the table's literals.
    return std::ranges::find(options, name) != std::ranges::end(options);
}

int Refuse(const char *what, std::string_view argument)
{
    // The precision passes the length, as a string_view need not end in a zero byte.
    std::fprintf(stderr, "quillomet: %s '%.*s' (see quillomet --help)\n", what,
        static_cast<int>(argument.size()), argument.data());
    return 2;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char *const argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("Quillomet %s\n", QUILLOMET_VERSION);
            return 0;
        }
        // An empty argument is refused here too, as it has no leading dash.
        if (!argument.starts_with('-') || argument == "-" || argument == "--")
            return Refuse("unexpected argument", argument);
        // Both "-style" and "--style" become "style".
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        if (Names(kToolkitFlags, name))
            continue;
        if (!Names(kToolkitOptionsWithValue, name))
            return Refuse("unknown option", argument);
        // Steps over the value unread: in "-style --help" the second word is the style's value,
        // and no help is printed.
        if (++i == argc)
            return Refuse("missing value after", argument);
    }
    return std::nullopt;
}
