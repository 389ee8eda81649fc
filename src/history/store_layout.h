#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where a game file's original and history lie in the store: one folder per game file, named
// from the game file's path (keyPath), under folder(), and beside them one folder of the kept
// originals, each distinct original once, named by its checksum, that the histories of every path
// it was seen at share. The bottom of the history's room (see kept_copy.h for its layers): it
// uses nothing else in it.
namespace StoreLayout {

// The folder of the store: the user's data folder's korvane/originals, which both programs share.
QString folder();

// The path a game file is kept under: its canonical path (every symlink followed), or its
// absolute path while it does not exist.
QString keyPath(const QString& gamePath);

QString folderOf(const QString& key);
// Whether a name in folder() is one a game file's folder is given.
bool isGameFolderName(const QString& name);

// The folder of the shared kept originals.
QString copiesFolder();
// The kept original of that checksum (32 hex digits, as a history records it), shared; nothing
// for a checksum of any other form, which must never reach a path.
std::optional<QString> sharedCopyOf(const QByteArray& checksum);
// The lock that keeps a shared original from being dropped while another history comes to name it.
QString copiesLockOf();

// The kept original as a history of schema 1 keeps it, a file of its own in the game's folder.
QString copyOf(const QString& key);
// The kept original of the game file at key, as a history of that schema records it.
std::optional<QString> keptCopyOf(const QString& key, int schema, const QByteArray& checksum);
// The history: the original's record and every step, in one SQLite database.
QString databaseOf(const QString& key);
// The kept original's record again, in a note beside the copy, which outlives a damaged database.
QString recordOf(const QString& key);
// The same, in a game's folder.
QString databaseIn(const QString& folder);
QString recordIn(const QString& folder);

// The files of the layout before the database (carried over into it once): the original's note,
// and the step files, each named by its first step.
QString noteOf(const QString& key);
// The first step a step file holds, from its name, or 0 for a name of no step file.
int firstStepOfName(const QString& name);

}  // namespace StoreLayout
