#pragma once

#include "gamefile/file_error.h"
#include "history/history_step.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Korvane keeps a copy of each game file as it was when Korvane first opened it, so that the
// player can always go back. The copies live in the user's data folder
// (~/.local/share/korvane/originals, or under XDG_DATA_HOME when that is an absolute path), one
// folder per game file, named from the game file's canonical path: the copy "original.exe", and
// beside it the file's history (GameHistory), whose database records which game file it keeps,
// when, and the copy's size and checksum. The copy stays a file of its own: it outlives a damaged
// database, a user can copy it back by hand, and the database's pages never carry 1.4 MB. The
// window and korvane-cli share them. Nothing kept is ever written over: a record or copy that is
// missing, damaged or names another file stops every change with a message naming it.
struct KeptOriginal {
    QString gamePath;  // the game file's canonical path
    QString copyPath;
    QDateTime keptAt;   // UTC
    qint64 size = -1;   // of the copy, and its checksum, so a damaged copy is never put back
    QByteArray xxh128;  // hex
};

namespace KeptOriginals {

// The folder of the copies.
QString folder();

// The path a game file is kept under: its canonical path (every symlink followed), or its
// absolute path while it does not exist.
QString keyPath(const QString& gamePath);

// The original kept for the game file, if there is one and its note can be read (a damaged
// store is told by GameHistory::read and by every change).
std::optional<KeptOriginal> find(const QString& gamePath);

// Keeps bytes (the game file as it is now) as its original, unless one is kept already; the copy
// is written the safe way, through a temporary file, so a half copy never counts as kept.
// Returns whether a copy was made now. A store that is damaged, or cannot be read, is an error:
// nothing is written over it.
FileResult<bool> keep(const QString& gamePath, const QByteArray& bytes);

// Keeps the game file as it is now, read under the lock every Korvane takes, unless an original
// is kept already.
FileResult<bool> keepFile(const QString& gamePath);

// Whether bytes are the copy kept, by its size and checksum.
bool holds(const KeptOriginal& original, const QByteArray& bytes);

// The kept copy's bytes; a copy gone missing or damaged (not the size or the checksum kept) is
// refused.
FileResult<QByteArray> read(const KeptOriginal& original);

// Puts the kept original back over the game file, the one way a game file is changed
// (changeGame), and records it as a step; a file that holds it already is not written. A game
// file that is gone (deleted or moved away) is made again at its path. Returns the bytes the
// file held before, or nothing when it was gone.
// cause says what asked for it; namer names the change list.
FileResult<std::optional<QByteArray>> restore(const QString& gamePath, const QString& cause,
                                              const StepNamer& namer = {});

// Keeps bytes as the original of the game file at key, which has none: for the store's own
// writers, which hold the store's lock.
FileResult<> keepUnderLock(const QString& key, const QByteArray& bytes);

// Drops the copy and the history, so the next opening keeps the file as it is then.
FileResult<> forget(const KeptOriginal& original);

}  // namespace KeptOriginals
