#pragma once

#include "gamefile/file_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a kept original is, low in the history's room, on the store's layout alone: its record and
// the check of a copy's bytes against it. The room's layers, from the bottom: the store (its
// files, layout and database, the steps and their rows); the kept copies (this file, the shared
// copies, their upkeep under the store's lock, the vouched original, the known copies and the
// carry-over); the history (GameHistory); keeping (KeptOriginals); the one change (GameChange,
// InPlaceStep, changeGame, the way back); restore on top. A file includes only what lies below it.
//
// Korvane keeps a copy of each game file as it was when Korvane first opened it, so that the
// player can always go back. The copies live in the user's data folder (StoreLayout::folder()):
// one folder per game file, named from the game file's canonical path, holding the file's history
// (GameHistory), whose database records which game file it keeps, when, and the copy's size and
// checksum; and the copies themselves in one shared folder, each distinct original once, named by
// its checksum, whatever paths it was seen at (a folder copied to try a mod keeps no second
// 1.4 MB). A copy stays a file of its own: it outlives a damaged database, a user can copy it back
// by hand, and the database's pages never carry 1.4 MB. Named by its checksum, rather than linked
// into each game's folder, a copy is found from its bytes alone, on any file system. The window
// and korvane-cli share them. Nothing kept is ever written over: a record or copy that is missing,
// damaged or names another file stops every change with a message naming it.
struct KeptOriginal {
    QString gamePath;  // the game file's canonical path
    QString copyPath;
    QDateTime keptAt;   // UTC
    qint64 size = -1;   // of the copy, and its checksum, so a damaged copy is never put back
    QByteArray xxh128;  // hex
};

namespace KeptCopy {

// Whether bytes are the copy kept, by its size and checksum.
bool holds(const KeptOriginal& original, const QByteArray& bytes);

// The kept copy's bytes; a copy gone missing or damaged (not the size or the checksum kept) is
// refused.
FileResult<QByteArray> read(const KeptOriginal& original);

}  // namespace KeptCopy
