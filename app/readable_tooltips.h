#pragma once

// Tooltips draw their text in the tooltip colours of the desktop's palette, whatever the style.
// Qt's Windows style takes the text's colour from the visual style instead, which a theme may make
// light grey on the tip's white (2.4:1 under Wine's light theme), too faint for the whole total
// that Text5's tooltip holds. Call once the application object exists, before any window.
void KeepToolTipsReadable();
