#pragma once

#include "gamefile/locked_file.h"
#include "patchformat/patch_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace PatchFiles {

// The largest mod or patch the window and the tool read, with room above the largest they
// write: a mod of two unrelated game files is some 5.7 MB (its raw bytes as hexadecimal digits,
// old and new), a patch of them 1.4 MB.
inline constexpr qint64 kLargestInput = 16 * 1024 * 1024;

// How far a reader goes: a file longer than largest is refused without being read further.
// The window takes regular files only, since a pipe or a device could hold it up or never end;
// the tool also takes pipes and "-", standard input.
struct InputRules {
    qint64 largest;
    bool streams;
};

// A file read whole (a patch, a mod, a game file the patch itself checks).
Outcome<QByteArray> readInput(const QString& path, const InputRules& rules);

// A regular file read whole under the shared lock every Korvane takes, so that a field a screen
// is writing in place never shows half written.
Outcome<QByteArray> readLockedInput(const QString& path, qint64 largest);

// A game file, read as the file selection reads it: only a regular file of the 16 MB edition,
// told by its length before a byte is read, then read whole under the lock every Korvane takes,
// which the returned file holds until it goes.
Outcome<LockedFile> openGameFile(const QString& path, LockedFile::Access access);
Outcome<QByteArray> readGameFile(const QString& path);

// Whether the file at path is a regular file of the 16 MB edition, told by its length before a
// byte is read (a pipe or a device is never opened).
Outcome<> gameFileEdition(const QString& path);

// Writes what a patch, a mod or an export makes to output ("-" is standard output), never
// over one of inputs or a game file; an existing file is replaced whole or left as it was.
Outcome<> writeOutput(const QString& output, const QByteArray& bytes, const QStringList& inputs);

}  // namespace PatchFiles
