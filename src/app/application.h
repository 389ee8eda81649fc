#pragma once

class OpenForm;
class QApplication;

// What every run of the editor shares: its names, its window icon and a font in which no
// caption of the fixed-size screens is cut off.
void setUpApplication(QApplication& application);

// Its name and version alone, for a run that opens no window.
void setApplicationNames();

// A new file selection, not yet shown. The game file it accepts opens the main menu on that
// file, and the file selection closes.
OpenForm* newFileSelection();
