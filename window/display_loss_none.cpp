// Where the window system is part of the operating system (Windows), there is no display server
// to lose: nothing is watched, and no warning is taken for a lost display.
#include "window/display_loss.h"

#include <cstdio>
#include <cstdlib>

void WatchForLostDisplay() { }

void WatchOnlyDisplayOf(const QString &) { }

bool WatchedDisplayIsGone()
{
    return false;
}

bool IsLostDisplayWarning(const QString &)
{
    return false;
}

void EndForLostDisplay(const QString &)
{
    std::fputs("quillomet: the display has gone away\n", stderr);
    std::_Exit(1);
}
