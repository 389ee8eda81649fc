#pragma once

#include "gamefile/file_error.h"

#include <QString>

#include <chrono>

// The exclusive advisory lock (flock) that every Korvane, window or tool, takes on a game file
// for as long as it has the file open, so that a whole-file replace never interleaves with a
// field write or with another replace. The lock belongs to the open file and goes with it.
namespace FileLock {

// Exclusive for whoever may write the file; shared for those who only read it, which do not
// keep each other waiting but keep every writer waiting.
enum class Kind { Exclusive, Shared };

// Takes the lock on the open file descriptor of path. While another program holds it, waits up
// to the wait time, then fails: the file is in use by another program.
FileResult<> acquire(int descriptor, const QString& path, Kind kind = Kind::Exclusive);

// Whether path still names the file open as descriptor: a replace by another Korvane puts a new
// file in its place, and a lock on the old one then guards nothing. When either cannot be asked
// (the name is gone, a folder on its way is not one), the system's reason.
FileResult<bool> stillNames(int descriptor, const QString& path);

// Opens the regular file at path with flags (open(2)'s; O_CLOEXEC is added) and takes the lock
// of kind on it. A pipe, a device or a folder is refused before it is opened. While another
// Korvane's replace puts a new file under the name, the name is opened again. Gives the open
// descriptor, which the caller closes.
FileResult<int> openLocked(const QString& path, int flags, Kind kind);

// How long acquire() waits for another holder (tests shorten it).
std::chrono::milliseconds wait();
void setWait(std::chrono::milliseconds time);

}  // namespace FileLock
