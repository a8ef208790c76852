#pragma once

// A plain top-level widget reaches screen readers as a "filler". The calculator's window is
// announced as a window ("Quillomet, frame"), as every other desktop window is. Call before the
// window is first shown; calling again does nothing.
void AnnounceForm8AsWindow();
