#pragma once

#include "gamefile/file_error.h"

#include <QString>

// What a screen adds to its message when its writes reached the game file but the step that
// records them could not be added to the file's history: the history file and the reason, after
// an empty line.
QString notRecordedNote(const FileError& error);
