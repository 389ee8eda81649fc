#pragma once

#include "gamefile/file_error.h"
#include "history/history_database.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The upkeep of the kept originals in the store, for the holder of the store's lock for a game
// file: recording a first original as it is, and moving an original of the earlier form to the
// shared folder. Part of the kept copies' layer, beside the shared copies (see kept_copy.h for
// the room's layers): the history's reader and lock use it, and it uses nothing above them.
namespace KeptStore {

// The held connection of the store for key: this process's own, or one opened now into own.
FileResult<HistoryDatabase*> heldDatabase(const QString& key, std::optional<HistoryDatabase>& own);

// Keeps bytes as the original of the game file at key, which has none, as they are: for the
// store's own writers, which hold the store's lock.
FileResult<> keepUnderLock(const QString& key, const QByteArray& bytes);

// Moves the kept original of a history of the earlier form (a copy of its own in the game's
// folder) to the shared folder, and the database to the schema that names it there; clears what
// a move killed after its record left. For the holder of the store's lock, on every change: what
// cannot be done now stays as it was, still read, and is tried again on the next change.
void shareUnderLock(HistoryDatabase& database);

}  // namespace KeptStore
