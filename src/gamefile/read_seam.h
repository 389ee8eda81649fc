#pragma once

#include <QString>

#include <functional>

// Every opening of a file Korvane locks (a game file, a saved-game index) and every read of a
// locked file into memory passes through here, so that tests can count how often a change
// touches the game file. An empty hook is the system's own call.
namespace ReadSeam {

struct Hooks {
    std::function<int(const QString& path, int flags)> open;
    std::function<qint64(int descriptor, char* data, qint64 size, qint64 offset)> read;
};

void install(Hooks replacement);

// As ::open of path's own bytes (see SystemPath): a descriptor, or -1 with errno set.
int open(const QString& path, int flags);
// As ::pread: the bytes read, or -1 with errno set.
qint64 read(int descriptor, char* data, qint64 size, qint64 offset);

}  // namespace ReadSeam
