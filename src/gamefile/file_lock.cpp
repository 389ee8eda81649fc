#include "gamefile/file_lock.h"

#include "gamefile/read_seam.h"
#include "gamefile/system_path.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace FileLock {

namespace {

constexpr std::chrono::milliseconds kPoll(20);

// A replace by another Korvane puts a new file under the name while this one waits for the lock
// on the old one; then it opens the name again. More turns than this means something is amiss.
constexpr int kMostOpenings = 8;

std::chrono::milliseconds& waitTime() {
    static std::chrono::milliseconds time(2000);
    return time;
}

}  // namespace

std::chrono::milliseconds wait() {
    return waitTime();
}

void setWait(std::chrono::milliseconds time) {
    waitTime() = time;
}

FileResult<> acquire(int descriptor, const QString& path, Kind kind) {
    const auto deadline = std::chrono::steady_clock::now() + waitTime();
    const int operation = kind == Kind::Exclusive ? LOCK_EX : LOCK_SH;
    while (::flock(descriptor, operation | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return FileError{
                path, QCoreApplication::translate("FileLock", "the file could not be locked: %1")
                          .arg(systemReason(errno))};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return FileError{path, QCoreApplication::translate(
                                       "FileLock",
                                       "the file is in use by another program (another Korvane "
                                       "window or korvane-cli)")};
        }
        std::this_thread::sleep_for(kPoll);
    }
    return {};
}

FileResult<bool> stillNames(int descriptor, const QString& path) {
    struct stat open {};
    struct stat named {};
    if (::fstat(descriptor, &open) != 0 ||
        ::stat(SystemPath::encode(path).constData(), &named) != 0) {
        return FileError{path, systemReason(errno)};
    }
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

FileResult<int> openLocked(const QString& path, int flags, Kind kind) {
    const QByteArray name = SystemPath::encode(path);
    for (int opening = 0; opening < kMostOpenings; ++opening) {
        // Asked first, so that a pipe or a device is never opened at all.
        struct stat status {};
        if (::stat(name.constData(), &status) != 0) {
            return FileError{path, systemReason(errno)};
        }
        if (const std::optional<QString> reason = fileKindReason(status.st_mode)) {
            return FileError{path, *reason};
        }
        const int descriptor = ReadSeam::open(path, flags | O_CLOEXEC);
        if (descriptor < 0) {
            return FileError{path, systemReason(errno)};
        }
        if (auto locked = acquire(descriptor, path, kind); !locked.ok()) {
            ::close(descriptor);
            return locked.error();
        }
        const FileResult<bool> same = stillNames(descriptor, path);
        if (!same.ok() || !same.value()) {
            ::close(descriptor);
            if (!same.ok()) {
                return same.error();
            }
            continue;
        }
        // The name may have been given to a pipe or a device between the stat and the open.
        if (::fstat(descriptor, &status) != 0) {
            const FileError failed{path, systemReason(errno)};
            ::close(descriptor);
            return failed;
        }
        if (const std::optional<QString> reason = fileKindReason(status.st_mode)) {
            ::close(descriptor);
            return FileError{path, *reason};
        }
        return descriptor;
    }
    return FileError{path, QCoreApplication::translate(
                               "GameFile",
                               "the file kept being replaced by another program while Korvane "
                               "waited for it")};
}

}  // namespace FileLock
