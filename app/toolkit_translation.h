#pragma once

// Qt's own texts, such as a text box's context menu, in the user's language beside the Chinese
// captions: the system's translation of Qt where it has one (on Debian, qt6-translations-l10n),
// else the Simplified Chinese one built into the program where there is such (Windows, which has
// no Qt folder beside the program). Call once the application object exists.
void TranslateToolkit();
