#include "gamefile/locked_file.h"

#include "gamefile/file_lock.h"
#include "gamefile/whole_file.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("LockedFile", text);
}

// A replace by another Korvane puts a new file under the name while this one waits for the lock
// on the old one; then it opens the name again. More turns than this means something is amiss.
constexpr int kMostOpenings = 8;
constexpr qint64 kCompareChunk = 1 << 16;

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads size bytes from offset, or fails when the file ends sooner.
FileResult<QByteArray> readFrom(int descriptor, const QString& path, qint64 offset, qint64 size) {
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(descriptor, bytes.data() + done, std::size_t(size - done), offset + done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return FileError{path, systemReason(errno)};
        }
        if (got == 0) {
            return FileError{path, tr("the file became shorter while it was read")};
        }
        done += got;
    }
    return bytes;
}

}  // namespace

LockedFile::LockedFile(QString path, int descriptor)
    : path_(std::move(path)), descriptor_(descriptor) {}

LockedFile::LockedFile(LockedFile&& other) noexcept
    : path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      read_(other.read_),
      access_(other.access_),
      bytes_(std::move(other.bytes_)) {}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        path_ = std::move(other.path_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        read_ = other.read_;
        access_ = other.access_;
        bytes_ = std::move(other.bytes_);
    }
    return *this;
}

LockedFile::~LockedFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

FileResult<LockedFile> LockedFile::open(const QString& path, qint64 maxBytes, Access access) {
    const bool writing = access == Access::Replace;
    const QByteArray name = QFile::encodeName(path);
    for (int opening = 0; opening < kMostOpenings; ++opening) {
        // Asked first, so that a pipe or a device is never opened at all.
        struct stat status {};
        if (::stat(name.constData(), &status) != 0) {
            return FileError{path, systemReason(errno)};
        }
        if (const std::optional<QString> kind = fileKindReason(status.st_mode)) {
            return FileError{path, *kind};
        }
        const int descriptor =
            ::open(name.constData(), (writing ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            return FileError{path, systemReason(errno)};
        }
        LockedFile file(path, descriptor);
        if (auto locked = FileLock::acquire(
                descriptor, path, writing ? FileLock::Kind::Exclusive : FileLock::Kind::Shared);
            !locked.ok()) {
            return locked.error();
        }
        if (!FileLock::stillNames(descriptor, path)) {
            continue;
        }
        if (::fstat(descriptor, &file.read_) != 0) {
            return FileError{path, systemReason(errno)};
        }
        if (const std::optional<QString> kind = fileKindReason(file.read_.st_mode)) {
            return FileError{path, *kind};
        }
        if (file.read_.st_size > maxBytes) {
            return FileError{path, tr("the file is %1 bytes long, more than the %2 bytes Korvane "
                                      "reads")
                                       .arg(file.read_.st_size)
                                       .arg(maxBytes)};
        }
        file.access_ = access;
        if (access == Access::ReadOnDemand) {
            return file;
        }
        FileResult<QByteArray> bytes = readFrom(descriptor, path, 0, file.read_.st_size);
        if (!bytes.ok()) {
            return bytes.error();
        }
        file.bytes_ = std::move(bytes.value());
        return file;
    }
    return FileError{path, tr("the file kept being replaced by another program while Korvane "
                              "waited for it")};
}

FileResult<> LockedFile::stillAsRead() const {
    const FileError changed{path_, tr("the file was changed by another program since Korvane "
                                      "read it; nothing was written")};
    struct stat now {};
    if (::fstat(descriptor_, &now) != 0) {
        return FileError{path_, systemReason(errno)};
    }
    if (!FileLock::stillNames(descriptor_, path_) || now.st_size != read_.st_size ||
        !sameTime(now.st_mtim, read_.st_mtim)) {
        return changed;
    }
    // Size and time can stay the same through a change; the bytes cannot.
    QByteArray chunk(qsizetype(kCompareChunk), Qt::Uninitialized);
    for (qint64 offset = 0; offset < bytes_.size(); offset += kCompareChunk) {
        const qint64 length = std::min<qint64>(kCompareChunk, bytes_.size() - offset);
        qint64 done = 0;
        while (done < length) {
            const ssize_t got = ::pread(descriptor_, chunk.data() + done,
                                        std::size_t(length - done), offset + done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return FileError{path_, systemReason(errno)};
            }
            if (got == 0) {
                return changed;
            }
            done += got;
        }
        if (std::memcmp(chunk.constData(), bytes_.constData() + offset, std::size_t(length)) != 0) {
            return changed;
        }
    }
    return {};
}

FileResult<QByteArray> LockedFile::readAt(qint64 offset, qint64 width) const {
    return readFrom(descriptor_, path_, offset, width);
}

FileResult<> LockedFile::replace(const QByteArray& bytes) {
    if (access_ != Access::Replace) {
        return FileError{path_, tr("the file was opened to be read, not replaced")};
    }
    if (auto unchanged = stillAsRead(); !unchanged.ok()) {
        return unchanged;
    }
    // The name may lead elsewhere by now (a symlink changed): only the file read is replaced.
    return replaceWholeFile(path_, bytes, &read_);
}
