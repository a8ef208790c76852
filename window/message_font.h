#pragma once

#include <QFont>

// The system's message font, the one its own text boxes draw in (Segoe UI 9 pt on Windows 10),
// in a face this program can draw. Where the toolkit resolves the font's family on Windows to
// neither that family nor a sans face that every Windows has, the face that Windows itself draws
// it in, else such a sans face: never the font database's first family, which the toolkit falls
// back on for a family it lacks.
QFont MessageFont();
