#pragma once

// The toolkit's messages go where its own writer puts them (standard error; the debugger on
// Windows), in its own words, which name the display or the plugin it tried. Only its last word
// changes: where it gives up (it cannot open a
// window on the display it was given, or its platform plugin is missing), the program ends with
// status 1 after the message, instead of an abort and a core dump. Call before QApplication.
void EndToolkitFailuresWithStatus1();
