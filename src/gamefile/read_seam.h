#pragma once

#include <QString>

#include <dirent.h>

#include <functional>

// Every opening of a file Korvane locks (a game file, a saved-game index), every read of a
// locked file into memory and every entry read from a folder where a file is looked for by name
// passes through here, so that tests can count how often a change touches the game file, and
// make a listing fail. An empty hook is the system's own call.
namespace ReadSeam {

struct Hooks {
    std::function<int(const QString& path, int flags)> open;
    std::function<qint64(int descriptor, char* data, qint64 size, qint64 offset)> read;
    std::function<dirent*(DIR* folder)> readEntry;
};

void install(Hooks replacement);

// As ::open of path's own bytes (see SystemPath): a descriptor, or -1 with errno set.
int open(const QString& path, int flags);
// As ::pread: the bytes read, or -1 with errno set.
qint64 read(int descriptor, char* data, qint64 size, qint64 offset);
// As ::readdir: the next entry; at the end nullptr with errno unchanged, on a failure nullptr
// with errno set. Set errno to 0 before the call to tell the two apart.
dirent* readEntry(DIR* folder);

}  // namespace ReadSeam
