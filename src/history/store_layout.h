#pragma once

#include <QString>

// Where a game file's original and history lie in the store: one folder per game file, named
// from the game file's path (KeptOriginals::keyPath), under KeptOriginals::folder().
namespace StoreLayout {

QString folderOf(const QString& key);
// The kept original, a file of its own.
QString copyOf(const QString& key);
// The history: the original's record and every step, in one SQLite database.
QString databaseOf(const QString& key);
// The kept original's record again, in a note beside the copy, which outlives a damaged database.
QString recordOf(const QString& key);

// The files of the layout before the database (carried over into it once): the original's note,
// and the step files, each named by its first step.
QString noteOf(const QString& key);
// The first step a step file holds, from its name, or 0 for a name of no step file.
int firstStepOfName(const QString& name);

}  // namespace StoreLayout
