#include "gamefile/file_lock.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <thread>

namespace FileLock {

namespace {

constexpr std::chrono::milliseconds kPoll(20);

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

bool stillNames(int descriptor, const QString& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(descriptor, &open) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace FileLock
