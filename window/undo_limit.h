#pragma once

class QLineEdit;

// QLineEdit keeps every edit of a box for Ctrl+Z without limit, some 16 bytes a keystroke, so a
// box typed into for long enough would take ever more memory. Once a box has taken kUndoEdits
// edits, its history starts afresh just before the next edit: Ctrl+Z then reaches back to there.
// Undo, redo, cursor moves and bare modifiers leave the history as it is.
inline constexpr int kUndoEdits = 1000;
void LimitUndo(QLineEdit *box);
