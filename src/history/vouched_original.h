#pragma once

#include "gamefile/file_error.h"
#include "history/history_database.h"
#include "history/kept_copy.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The kept original of a game file whose history is damaged, where it can still be vouched for:
// the way back outlives a damaged database. Beside the copy, a small note (StoreLayout::
// recordOf) records what the database records of it (the game file, when, its size and
// checksum), so that damage to the one leaves the other. A copy is vouched for when every record
// of it that can still be read names this game file and gives the copy's size and checksum;
// with no record readable, or records at odds, it is not.
namespace VouchedOriginal {

struct Vouched {
    KeptOriginal original;
    QByteArray bytes;
};

// Writes the note beside the kept copy of the game file at key (through the safe replace).
FileResult<> writeNote(const QString& key, const KeptOriginal& original);

// The kept original of the game file at gamePath, read and checked against its records; nothing
// when it cannot be vouched for. The database's record is read through held when the caller
// holds it, else from the file without writing anything.
std::optional<Vouched> find(const QString& gamePath, HistoryDatabase* held = nullptr);

// Whether the note in the game folder named records the kept original of checksum: a history
// whose database lost its record still reaches that copy through it.
bool noteNames(const QString& folder, const QByteArray& checksum);

// Puts the vouched original back over the game file (or makes it again at its path when it is
// gone), under the game file's lock; no step is recorded, as the history is damaged and never
// written over. Returns the bytes the file held before, or nothing when it was gone.
FileResult<std::optional<QByteArray>> putBack(const Vouched& vouched, const QString& gamePath);

}  // namespace VouchedOriginal
