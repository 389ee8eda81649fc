#pragma once

#include "gamefile/file_error.h"
#include "history/kept_copy.h"
#include "history/known_copies.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Keeping a game file's original: the first change of a file keeps it as it is (or goes on from
// the history whose bytes it holds), once. Keeping sits above the history (GameHistory) and below
// the one change (changeGame), which keeps by its caller's policy; see kept_copy.h for the room's
// layers and what a kept original is.
namespace KeptOriginals {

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

// Keeps bytes as the original of the game file at key, which has none, going on from the history
// that left bytes where one did (keep's way), else as they are (KeptStore::keepUnderLock): for
// the store's own writers, which hold the store's lock.
FileResult<Keeping> keepSeenUnderLock(const QString& key, const QByteArray& bytes);

}  // namespace KeptOriginals
