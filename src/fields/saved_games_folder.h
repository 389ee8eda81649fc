#pragma once

#include "gamefile/file_error.h"

#include <QDir>
#include <QString>

// Which folder's saved-game index files the renamer reads and saves, and where a missing one
// may be made.

// Whether the folder holds a game file: a regular file as long as either edition of the game's
// program. A folder that cannot be listed is a failure.
FileResult<bool> holdsGameFile(const QDir& folder);

// The folder of the saved games: the working folder where it holds either index file (the game
// keeps them beside its program, and the editor is meant to be started there); else the folder
// of the game file, so that an editor started elsewhere (from a menu, in the home folder) still
// reaches the game's saved games rather than making new index files where no game is. Without a
// game file, the working folder.
FileResult<QDir> savedGamesFolder(const QDir& working, const QString& gameFilePath);
