#pragma once

#include "gamefile/file_error.h"
#include "history/history_database.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Where the bytes of a game file Korvane has no history of at its path were seen before: as the
// original of another game file's history, or as one of its steps left that file. A file copied
// or moved from a game file Korvane changed is found so, and its history goes on from there.
struct Sighting {
    QString gamePath;  // the other game file, as StoreLayout::keyPath gave it
    int step = 0;      // the last step that left these bytes; 0: its original
    // Nothing stands at gamePath any more, and these bytes are what its history left last: the
    // file was moved from there, and its history moves with it.
    bool moved = false;
};

namespace KnownCopies {

// The history, other than the one of key, that left bytes: one query in each known history's
// database. A moved file's history first, then the one that kept its original earliest. A history
// that is damaged is passed over (its own game's changes tell it); one in use by another program
// stops the look, told.
FileResult<std::optional<Sighting>> find(const QString& key, const QByteArray& bytes);

// Starts the history held in into (the game file's, which has no original yet) from the one
// sighted: its original, shared, and its steps up to the one sighted, numbered as they were. A
// moved file's history is then set aside from its old folder ("<folder>.moved-<UTC time>").
// bytes are the game file as it is now.
FileResult<> carry(HistoryDatabase& into, const Sighting& seen, const QByteArray& bytes);

}  // namespace KnownCopies
