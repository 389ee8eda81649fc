#pragma once

class OpenForm;
class QString;
class QApplication;

// What every run of the editor shares: its names, its window icon and a font in which no
// caption of the fixed-size screens is cut off.
void setUpApplication(QApplication& application);

// Its name and version alone, for a run that opens no window.
void setApplicationNames();

// A new file selection, not yet shown. The game file it accepts opens the main menu on that
// file, and the file selection closes.
OpenForm* newFileSelection();

// The game file named on the command line, taken as the file selection takes a chosen file:
// accepted, the main menu opens on it; refused, the file selection opens after the message.
void openNamedGameFile(const QString& path);
