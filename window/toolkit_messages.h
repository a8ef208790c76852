#pragma once

// The toolkit's own messages on standard error, kept to what a user can act on.
//
// Until the window is up they wait. If the window cannot be opened, the toolkit gives up with a
// fatal message and an abort (a core dump); instead the program says in one line why (no display
// is named, the display cannot be reached, the platform plugin is not installed) and ends with
// status 1. At any time, a lost display ends the program with one line and status 1.
class ToolkitMessages
{
public:
    ToolkitMessages();
    ~ToolkitMessages();
    ToolkitMessages(const ToolkitMessages &) = delete;
    ToolkitMessages &operator=(const ToolkitMessages &) = delete;

    // The window is up: the messages held till now are written, and the later ones as they come.
    void Release();
};
