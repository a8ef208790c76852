#pragma once

#include <QFont>

// The system's message font, the one its own text boxes draw in (Segoe UI 9 pt on Windows 10),
// in a face this program can draw: where the toolkit's font database lacks the font's family,
// the face that the system itself draws it in, else a sans face that every Windows has. Never
// the database's first family, which the toolkit falls back on for a family it lacks.
QFont MessageFont();
