/*
 * Scans the arguments from left to right and answers the first help or version option it meets, so
 * "--version --help" prints the version alone. Arguments it does not know are passed over without
 * a message.
 */
#include "app/command_line.h"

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

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char *const argv[])
{
    // argv[0] is the program's own name; with no further arguments the loop does not run and the
    // result is empty.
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
    }
    return std::nullopt;
}
