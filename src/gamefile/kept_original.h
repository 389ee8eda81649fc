#pragma once

#include "gamefile/file_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Korvane keeps a copy of each game file as it was when Korvane first opened it, so that the
// player can always go back. The copies live in the user's data folder
// (~/.local/share/korvane/originals), keyed by the game file's canonical path: the copy
// "<key>.exe" and "<key>.json", which names the game file, when it was kept, and the copy's size
// and SHA-256. The window and
// korvane-cli share them.
struct KeptOriginal {
    QString gamePath;  // the game file's canonical path
    QString copyPath;
    QDateTime keptAt;  // UTC
    qint64 size = -1;  // of the copy, and its SHA-256, so a damaged copy is never put back
    QByteArray sha256;
};

namespace KeptOriginals {

// The folder of the copies.
QString folder();

// The path a game file is kept under: its canonical path (every symlink followed), or its
// absolute path while it does not exist.
QString keyPath(const QString& gamePath);

// The original kept for the game file, if there is one.
std::optional<KeptOriginal> find(const QString& gamePath);

// Keeps bytes (the game file as it is now) as its original, unless one is kept already; the copy
// is written the safe way, through a temporary file, so a half copy never counts as kept.
// Returns whether a copy was made now.
FileResult<bool> keep(const QString& gamePath, const QByteArray& bytes);

// Keeps the game file as it is now, read under the lock every Korvane takes, unless an original
// is kept already.
FileResult<bool> keepFile(const QString& gamePath);

// The kept copy's bytes; a copy gone missing or damaged (not the size or the SHA-256 kept) is
// refused.
FileResult<QByteArray> read(const KeptOriginal& original);

// Puts the kept original back over the game file, the one way a game file is changed
// (GameChange); a file that holds it already is not written. Returns the bytes the file held
// before.
FileResult<QByteArray> restore(const KeptOriginal& original, const QString& gamePath);

// Drops the copy, so the next opening keeps the file as it is then.
FileResult<> forget(const KeptOriginal& original);

}  // namespace KeptOriginals
