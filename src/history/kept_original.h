#pragma once

#include "gamefile/file_error.h"
#include "history/history_step.h"
#include "history/known_copies.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Korvane keeps a copy of each game file as it was when Korvane first opened it, so that the
// player can always go back. The copies live in the user's data folder
// (~/.local/share/korvane/originals, or under XDG_DATA_HOME when that is an absolute path): one
// folder per game file, named from the game file's canonical path, holding the file's history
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

namespace KeptOriginals {

// The folder of the copies.
QString folder();

// The path a game file is kept under: its canonical path (every symlink followed), or its
// absolute path while it does not exist.
QString keyPath(const QString& gamePath);

// The original kept for the game file, if there is one and its note can be read (a damaged
// store is told by GameHistory::read and by every change).
std::optional<KeptOriginal> find(const QString& gamePath);

// What a keep did.
struct Keeping {
    bool now = false;  // an original was kept now; false: one was kept already
    // Where the bytes kept now were seen before, their history going on from there; nothing when
    // Korvane has never seen them, and keeps the file as it is now.
    std::optional<Sighting> seen;

    explicit operator bool() const { return now; }
};

// What a keep made now says to the user of the game file at gamePath: "... is a copy of PATH as
// after step N" (or "as its original"), or "... is kept as it is now: Korvane has not seen this
// file before".
QString keptSentence(const QString& gamePath, const Keeping& keeping);

// Keeps bytes (the game file as it is now) as its original, unless one is kept already; the copy
// is written the safe way, through a temporary file, so a half copy never counts as kept. Bytes
// that another game file's history left (a copy or a move of it) go on with that history
// (KnownCopies). A store that is damaged, or cannot be read, is an error: nothing is written over
// it.
FileResult<Keeping> keep(const QString& gamePath, const QByteArray& bytes);

// Keeps the game file as it is now, read under the lock every Korvane takes, unless an original
// is kept already. The store's lock is taken first (GameHistory::lockMaking), as every writer
// takes it.
FileResult<Keeping> keepFile(const QString& gamePath);

// The failure to keep the game file's original, told for the game file: error as it is where it
// is damage, else "no copy of the original could be kept" and why, naming the originals' folder.
FileError notKept(const QString& gamePath, const FileError& error);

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

// Keeps bytes as the original of the game file at key, which has none, as they are: for the
// store's own writers, which hold the store's lock.
FileResult<> keepUnderLock(const QString& key, const QByteArray& bytes);
// The same, going on from the history that left bytes where one did (keep's way).
FileResult<Keeping> keepSeenUnderLock(const QString& key, const QByteArray& bytes);

// Moves the kept original of a history of the earlier form (a copy of its own in the game's
// folder) to the shared folder, and the database to the schema that names it there; clears what
// a move killed after its record left. For the holder of the store's lock, on every change: what
// cannot be done now stays as it was, still read, and is tried again on the next change.
void shareUnderLock(HistoryDatabase& database);

// Drops the copy and the history, so the next opening keeps the file as it is then.
FileResult<> forget(const KeptOriginal& original);

}  // namespace KeptOriginals
