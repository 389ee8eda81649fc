#include "whole_file.h"

#include "write_seam.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("WholeFile", text);
}

// Linux follows at most 40 links in one path.
constexpr int kMostLinks = 40;
constexpr qint64 kReadChunk = 1 << 16;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    // Closes it, with close's own result: a delayed write error shows here.
    int reset() {
        const int result = descriptor_ >= 0 ? ::close(descriptor_) : 0;
        descriptor_ = -1;
        return result;
    }

private:
    int descriptor_;
};

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// The mode a new file gets from open(0666) under the process's umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

FileResult<> writeAll(int descriptor, const QString& path, const QByteArray& bytes) {
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 result =
            WriteSeam::write(descriptor, bytes.constData() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result < 0) {
            return FileError{
                path, tr("the new contents could not be written: %1").arg(systemReason(errno))};
        }
        if (result == 0) {
            return FileError{path, shortWriteReason(written, bytes.size())};
        }
        written += result;
    }
    return {};
}

// Gives the temporary file what the file it replaces has, or the usual mode of a new file.
FileResult<> takeOwnerAndMode(int descriptor, const QString& path,
                              const std::optional<struct stat>& replaced) {
    struct stat made {};
    if (::fstat(descriptor, &made) != 0) {
        return FileError{path, systemReason(errno)};
    }
    if (replaced && (made.st_uid != replaced->st_uid || made.st_gid != replaced->st_gid) &&
        ::fchown(descriptor, replaced->st_uid, replaced->st_gid) != 0) {
        return FileError{path, tr("the new file could not be given the owner and group of the "
                                  "file it replaces: %1")
                                   .arg(systemReason(errno))};
    }
    const mode_t mode = replaced ? (replaced->st_mode & 07777) : newFileMode();
    if (::fchmod(descriptor, mode) != 0) {
        return FileError{path, tr("the new file could not be given the permissions of the file "
                                  "it replaces: %1")
                                   .arg(systemReason(errno))};
    }
    return {};
}

FileResult<> syncFolder(const QString& folder, const QString& path) {
    Descriptor directory(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder; the rename is then as safe as they make it.
    if (directory.get() < 0 || (WriteSeam::sync(directory.get()) != 0 && errno != EINVAL)) {
        return FileError{path,
                         tr("the file was replaced, but its folder could not be synced to the "
                            "disk: %1")
                             .arg(systemReason(errno)),
                         true};
    }
    return {};
}

}  // namespace

QString symlinkTarget(const QString& path) {
    QString target = path;
    for (int links = 0; links < kMostLinks && QFileInfo(target).isSymLink(); ++links) {
        target = QFileInfo(target).symLinkTarget();
    }
    return target;
}

FileResult<QByteArray> readAtMost(const QString& path, qint64 limit) {
    const bool standardInput = path == QStringLiteral("-");
    Descriptor file(standardInput ? ::dup(STDIN_FILENO)
                                  : ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return FileError{path, systemReason(errno)};
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return FileError{path, systemReason(errno)};
    }
    if (S_ISDIR(status.st_mode)) {
        return FileError{path, folderReason()};
    }
    QByteArray bytes;
    if (S_ISREG(status.st_mode)) {
        bytes.reserve(qsizetype(std::min<qint64>(status.st_size, limit) + 1));
    }
    while (bytes.size() <= limit) {
        const qint64 wanted = std::min<qint64>(kReadChunk, limit + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(wanted));
        const ssize_t got = ::read(file.get(), bytes.data() + before, std::size_t(wanted));
        if (got < 0 && errno == EINTR) {
            bytes.resize(before);
            continue;
        }
        if (got < 0) {
            return FileError{path, systemReason(errno)};
        }
        bytes.resize(before + got);
        if (got == 0) {
            break;
        }
    }
    return bytes;
}

FileResult<> replaceWholeFile(const QString& path, const QByteArray& bytes) {
    const QString target = symlinkTarget(path);
    const QFileInfo targetInfo(target);
    std::optional<struct stat> replaced;
    struct stat status {};
    if (::stat(encoded(target).constData(), &status) == 0) {
        if (const std::optional<QString> kind = fileKindReason(status.st_mode)) {
            return FileError{path, *kind};
        }
        replaced = status;
    } else if (errno != ENOENT) {
        return FileError{path, systemReason(errno)};
    }

    const QString folder = targetInfo.absolutePath();
    QByteArray temporaryName =
        encoded(folder + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    Descriptor temporary(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (temporary.get() < 0) {
        return FileError{
            path,
            tr("a temporary file could not be made in its folder: %1").arg(systemReason(errno))};
    }
    FileResult<> done = writeAll(temporary.get(), path, bytes);
    if (done.ok() && WriteSeam::sync(temporary.get()) != 0) {
        done = FileError{
            path,
            tr("the new contents could not be synced to the disk: %1").arg(systemReason(errno))};
    }
    if (done.ok()) {
        done = takeOwnerAndMode(temporary.get(), path, replaced);
    }
    if (done.ok() && temporary.reset() != 0) {
        done = FileError{path,
                         tr("the new contents could not be written: %1").arg(systemReason(errno))};
    }
    if (done.ok() && ::rename(temporaryName.constData(), encoded(target).constData()) != 0) {
        done = FileError{path, tr("the new file could not take the place of the old one: %1")
                                   .arg(systemReason(errno))};
    }
    if (!done.ok()) {
        ::unlink(temporaryName.constData());
        return done;
    }
    return syncFolder(folder, path);
}
