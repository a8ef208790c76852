#pragma once

#include <QString>

// When the display server goes away under the program, the toolkit ends it, mostly with a warning
// and status 1. At a few moments of the start, though, it reads a reply that never came and dies
// of a segmentation fault. These functions turn every such end into one line and status 1.

// Call before the toolkit connects: it notes the display servers that DISPLAY and
// WAYLAND_DISPLAY name, and from then on a crash while one of them cannot be reached any more
// ends the program with the line of EndForLostDisplay. Any other crash takes its course.
void WatchForLostDisplay();

// Once the toolkit runs on the given platform, only its own display server is watched.
void WatchOnlyDisplayOf(const QString &platformName);

// Whether a display server the program is watched for can no longer be reached.
bool WatchedDisplayIsGone();

// The toolkit's warning that its display connection broke, which it follows with an exit of its
// own or a long report of the C library's.
bool IsLostDisplayWarning(const QString &text);

// Says in one line which display went away, as that warning tells, and ends the program with
// status 1.
[[noreturn]] void EndForLostDisplay(const QString &warning);
