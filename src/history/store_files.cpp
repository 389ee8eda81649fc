/*
 * Reads, measures and writes the store's files and makes its folders, checking what kind of thing
 * stands at a name before using it. read checks the file it has opened, while size, write and
 * isFolder go through statusOf, which looks at the name without opening it. Nothing at a name is
 * an ordinary answer, the wrong kind of thing is an error worded by damageReason, and a failed
 * system call is an error with the system's reason.
 */
#include "history/store_files.h"

#include "gamefile/read_seam.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace StoreFiles {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("StoreFiles", text);
}

// lstat: nothing there gives nullopt.
FileResult<std::optional<struct stat>> statusOf(const QString& path) {
    struct stat status {};
    if (::lstat(SystemPath::encode(path).constData(), &status) != 0) {
        // A file where a folder of the path should be: nothing can be at the name either.
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::optional<struct stat>();
        }
        return FileError{path, systemReason(errno)};
    }
    return std::optional<struct stat>(status);
}

// Closes the descriptor on whichever return read leaves by.
class Closing {
public:
    explicit Closing(int descriptor) : descriptor_(descriptor) {}
    ~Closing() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Closing(const Closing&) = delete;
    Closing& operator=(const Closing&) = delete;

private:
    int descriptor_;
};

}  // namespace

// A link shows up here only when mode comes from lstat, since the status of an open descriptor is
// that of a file already reached. What matches none of the tests is called a regular file.
QString kindOf(unsigned mode) {
    if (S_ISLNK(mode)) {
        return tr("a symbolic link");
    }
    if (S_ISFIFO(mode)) {
        return tr("a named pipe");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return tr("a device");
    }
    if (S_ISSOCK(mode)) {
        return tr("a socket");
    }
    if (S_ISDIR(mode)) {
        return tr("a folder");
    }
    return tr("a regular file");
}

QString linkReason() {
    return damageReason(tr("a symbolic link"));
}

QString damageReason(const QString& what) {
    return tr("%1 stands here, where Korvane keeps a file of its own").arg(what);
}

FileResult<std::optional<QByteArray>> read(const QString& path, qint64 limit) {
    // Not followed, and never waited on: a pipe planted here would hang the read for ever.
    const int descriptor =
        ReadSeam::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        // Kept at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return std::optional<QByteArray>();
        }
        // With O_NOFOLLOW, a link at the last name fails to open with ELOOP. It gets the same
        // wording that kindOf gives a link found by lstat.
        if (error == ELOOP) {
            return FileError{path, damageReason(tr("a symbolic link")), false, true};
        }
        return FileError{path, systemReason(error)};
    }
    const Closing closing(descriptor);
    struct stat status {};
    // Asks about the open descriptor, not the path, so what is checked is the very file read
    // below, even if the name is given to another file meanwhile.
    if (::fstat(descriptor, &status) != 0) {
        return FileError{path, systemReason(errno)};
    }
    if (!S_ISREG(status.st_mode)) {
        return FileError{path, damageReason(kindOf(status.st_mode)), false, true};
    }
    // Checked before the buffer is made, so an oversized file costs no memory. A file of exactly
    // limit bytes is accepted.
    if (status.st_size > limit) {
        return FileError{path,
                         tr("it is %1 bytes long, more than Korvane ever writes there (%2)")
                             .arg(status.st_size)
                             .arg(limit),
                         false, true};
    }
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qint64 done = 0;
    // One read may bring fewer bytes than asked for: a file of 10 bytes may come as 6 and then 4,
    // with done going from 0 to 6 to 10.
    while (done < bytes.size()) {
        const qint64 got =
            ReadSeam::read(descriptor, bytes.data() + done, bytes.size() - done, done);
        // A signal interrupted the call before any byte came, so the same read is made again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return FileError{path, systemReason(errno)};
        }
        // The file became shorter after its size was taken. The buffer is cut to what was read, as
        // the rest of it was never filled.
        if (got == 0) {
            bytes.resize(qsizetype(done));
            break;
        }
        done += got;
    }
    return std::optional<QByteArray>(bytes);
}

// Needs no right to read the file itself, since only its status is asked for.
FileResult<std::optional<qint64>> size(const QString& path) {
    const FileResult<std::optional<struct stat>> status = statusOf(path);
    if (!status.ok()) {
        return status.error();
    }
    if (!status.value()) {
        return std::optional<qint64>();
    }
    if (!S_ISREG(status.value()->st_mode)) {
        return FileError{path, damageReason(kindOf(status.value()->st_mode)), false, true};
    }
    return std::optional<qint64>(status.value()->st_size);
}

FileResult<> write(const QString& path, const QByteArray& bytes) {
    const FileResult<std::optional<struct stat>> status = statusOf(path);
    if (!status.ok()) {
        return status.error();
    }
    // Checked before replacing, since a rename over a link or a pipe would put a regular file in
    // its place and the damage would go untold.
    if (status.value() && !S_ISREG(status.value()->st_mode)) {
        return FileError{path, damageReason(kindOf(status.value()->st_mode)), false, true};
    }
    return replaceWholeFile(path, bytes);
}

FileResult<bool> isFolder(const QString& path) {
    const FileResult<std::optional<struct stat>> status = statusOf(path);
    if (!status.ok()) {
        return status.error();
    }
    if (!status.value()) {
        return false;
    }
    // A file or link here is an error and not false, so that a caller does not take the name for a
    // free one.
    if (!S_ISDIR(status.value()->st_mode)) {
        return FileError{path, damageReason(kindOf(status.value()->st_mode)), false, true};
    }
    return true;
}

FileResult<> makeFolder(const QString& path) {
    const FileResult<bool> there = isFolder(path);
    if (!there.ok()) {
        return there.error();
    }
    if (there.value()) {
        return {};
    }
    // With an error code passed in, a failure is returned here rather than thrown. A folder that
    // has come to be there meanwhile is no failure.
    std::error_code made;
    std::filesystem::create_directories(SystemPath::encode(path).toStdString(), made);
    if (made) {
        return FileError{path, QString::fromStdString(made.message())};
    }
    // Made by another Korvane just now, or by us: either way it must be a folder, not a link.
    const FileResult<bool> now = isFolder(path);
    if (!now.ok()) {
        return now.error();
    }
    return {};
}

}  // namespace StoreFiles
