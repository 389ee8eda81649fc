#pragma once

#include "gamefile/file_error.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Whole files, for the tools that work on a copy in memory (patches, mods, kept originals).

// Reads the file at path ("-": standard input) to its end, but never more than limit + 1 bytes,
// so that a caller can refuse a file larger than limit without reading it all: /dev/zero ends
// at once. A folder is refused; a pipe or a device is read as far as it goes.
FileResult<QByteArray> readAtMost(const QString& path, qint64 limit);

// Replaces the contents of the file at path, or makes it. Through a symlink, the file it names
// is replaced and the link stays. The bytes go to a temporary file in the same folder, which is
// synced (a failed write or sync is a failure), given the owner, group and permission bits of
// the file it replaces (a new file gets the usual ones; failing to give them is a failure), and
// renamed over the file; then the folder is synced. A failure before the rename leaves the file
// as it was, and no temporary file. The temporary file is named after the file it replaces
// (".tc2e.exe.korvane-" and six letters or digits), so one left by a killed program is known.
// When mustReplace is given, the file replaced must be that one (its device and inode), else
// nothing is written.
FileResult<> replaceWholeFile(const QString& path, const QByteArray& bytes,
                              const struct stat* mustReplace = nullptr);

// The file the system reaches through path: every symlink followed, in its folders too, with
// ".." taken after the link before it, as the system takes it (a clean-up of the text would go
// elsewhere). For a file that does not exist yet, its folder resolved and its name kept; a link
// that points at nothing yet is followed to where it points.
QString resolvedPath(const QString& path);

// Whether this process can give a file it makes the owner and group of replaced: a file of
// another user that this user may write cannot be replaced whole without changing its owner.
bool canGiveOwnerOf(const struct stat& replaced);

// Removes what killed replaces of the file at path left in its folder: regular files under the
// temporary name that replaceWholeFile gives. Only while holding the file's lock, so that no
// replace under way loses its file; one that cannot be removed is tried again the next time.
void removeLeftTemporaries(const QString& path);
