#pragma once

#include "gamefile/file_error.h"
#include "history/in_place_step.h"

#include <QString>

// Records a screen's writes in place as one step of the game file's history, after the last
// write (or the one that failed): the file is read again as the writes left it, so the step's
// change list names what is in the file, and cause is what made it (the screen's window title).
// A file that cannot be read again still gets its step, its changes unnamed.
FileResult<> recordScreenStep(InPlaceStep& step, const QString& gamePath, const QString& cause);
