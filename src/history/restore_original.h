#pragma once

#include "gamefile/file_error.h"
#include "history/history_step.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Putting the kept original back: the top of the history's room, over the one change (see
// kept_copy.h for the room's layers), for the tool and the Patch Creator.

// Puts the kept original back over the game file, the one way a game file is changed
// (changeGame), and records it as a step; a file that holds it already is not written. A game
// file that is gone (deleted or moved away) is made again at its path. Returns the bytes the
// file held before, or nothing when it was gone.
// cause says what asked for it; namer names the change list.
FileResult<std::optional<QByteArray>> restoreKeptOriginal(const QString& gamePath,
                                                          const QString& cause,
                                                          const StepNamer& namer = {});
