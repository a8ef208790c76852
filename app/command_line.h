#pragma once

#include <optional>

// The program's own options, answered before any window is opened, so that they work without a
// display: --help and --version print to standard output and end with status 0. Returns the
// status to end with, or nothing when the window is to open. Every other argument is the
// toolkit's to take or to leave, as in any Qt program.
std::optional<int> AnswerCommandLine(int argc, const char *const argv[]);
