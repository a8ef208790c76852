#pragma once

#include <optional>

// The program's few options, answered before any window is opened, so that they work without a
// display: --help and --version print to standard output and end with status 0; anything the
// program does not know, besides the toolkit's own options, gets one line on standard error and
// status 2. Returns the status to end with, or nothing when the window is to open.
std::optional<int> AnswerCommandLine(int argc, const char *const argv[]);
