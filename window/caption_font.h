#pragma once

#include <QFont>

// The Song face of the captions. A machine with 宋体 (SimSun) uses it; any other falls back to
// the subset that ships with the program, so the captions never show as empty boxes.
QFont CaptionFont(double pointSize);

// Tooltips keep the system's own font. Where the system has no face for Chinese, the shipped
// subset, which holds every Chinese character the window shows, draws the Chinese of the reasons.
// Call before the first Chinese tooltip is set; calling again does nothing.
void UseShippedFaceInToolTips();
