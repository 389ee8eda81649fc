#pragma once

#include "gamefile/file_error.h"

#include <QString>

// Where a game file's original and history lie in the store: one folder per game file, named
// from the game file's path (KeptOriginals::keyPath), under KeptOriginals::folder().
namespace StoreLayout {

// Steps are written into files of about this many bytes, each named by its first step: a step
// is added to the last file (rewritten whole, through the safe replace) while that stays small,
// else it starts a file of its own, so adding a step costs little and a long history is read
// from few files.
constexpr qint64 kStepFileBytes = 16 * 1024;

QString folderOf(const QString& key);
QString copyOf(const QString& key);
QString noteOf(const QString& key);
// The file whose first step is first.
QString stepFileOf(const QString& key, int first);
// The first step a step file holds, from its name, or 0 for a name of no step file.
int firstStepOfName(const QString& name);

// Where an earlier Korvane kept the copy and its note, beside the other games' folders.
QString earlierCopyOf(const QString& key);
QString earlierNoteOf(const QString& key);

// Holds the store's lock for one game file while it lives: every change to the store takes it,
// so two Korvanes never add a step at once.
class Lock {
public:
    static FileResult<Lock> take(const QString& key);
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock();

private:
    explicit Lock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace StoreLayout
