#pragma once

// What the platform needs of the program before QApplication exists, where Qt's defaults do not
// serve it. Does nothing on platforms whose defaults do.
void PreparePlatform();
