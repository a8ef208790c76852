#pragma once

#include <QFont>

// The Song face of the captions. A machine with 宋体 (SimSun) uses it; any other falls back to
// the subset that ships with the program, so the captions never show as empty boxes.
QFont CaptionFont(double pointSize);
