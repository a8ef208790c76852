#pragma once

// Qt's own texts, such as a text box's context menu, in the user's language beside the Chinese
// captions: the Simplified Chinese translation built into the program where there is one
// (Windows, which has no Qt folder beside the program), else the system's translation of Qt (on
// Debian, qt6-translations-l10n). Call once the application object exists.
void TranslateToolkit();
