/*
 * Holds a file open under a lock together with its status and bytes as they were read, and makes
 * changes by comparing against that record. open() fills read_, access_ and, except under
 * ReadOnDemand, bytes_. replace() has stillAsRead() check the record against the disk, then swaps
 * the whole file or, where its owner could not be kept, hands over to patchInPlace(). That writes
 * the differing runs through writeAt(), with bytes_ as the undo copy, and afterwards brings bytes_
 * and read_ up to date for the next check. One object at a time owns the descriptor.
 */
#include "gamefile/locked_file.h"

#include "gamefile/file_lock.h"
#include "gamefile/read_seam.h"
#include "gamefile/whole_file.h"
#include "gamefile/write_seam.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("LockedFile", text);
}

constexpr qint64 kCompareChunk = 1 << 16;

// Compares the nanoseconds too, so two changes within the same second can still be told apart.
bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads size bytes from offset, or fails when the file ends sooner.
FileResult<QByteArray> readFrom(int descriptor, const QString& path, qint64 offset, qint64 size) {
    // Left uninitialized because the buffer is returned only once the loop has filled all of it; a
    // size of 0 gives an empty array without a read.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 got =
            ReadSeam::read(descriptor, bytes.data() + done, size - done, offset + done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return FileError{path, systemReason(errno)};
        }
        // A read may stop short, so only a result of 0 means the end. Asking for 16 bytes at
        // offset 100 of a 110-byte file gets 10, then 0, and fails rather than returning the 10.
        if (got == 0) {
            return FileError{path, tr("the file became shorter while it was read")};
        }
        done += got;
    }
    return bytes;
}

// A run of bytes a change in place writes: where the new bytes differ from the old.
struct InPlaceRun {
    qint64 offset = 0;
    qint64 size = 0;
};

// Both arrays must have the same length, which patchInPlace() checks first. Old "ABCDEF" against
// new "AxyDEz" gives the runs {1, 2} and {5, 1}: ascending, never touching, and empty when nothing
// differs.
QList<InPlaceRun> differingRuns(const QByteArray& old, const QByteArray& bytes) {
    QList<InPlaceRun> runs;
    for (qsizetype start = 0; start < bytes.size();) {
        if (bytes.at(start) == old.at(start)) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != old.at(end)) {
            ++end;
        }
        runs.append({start, end - start});
        start = end;
    }
    return runs;
}

// "0x1401B5 (11 bytes), 0x1412B1 (3 bytes)", the first few runs of a long list, then how many
// more.
QString runsText(const QList<InPlaceRun>& runs) {
    constexpr qsizetype kNamed = 6;
    QStringList named;
    for (qsizetype i = 0; i < runs.size() && i < kNamed; ++i) {
        const QString where = QString::number(runs.at(i).offset, 16).toUpper();
        named.append(runs.at(i).size == 1
                         ? tr("0x%1 (1 byte)").arg(where)
                         : tr("0x%1 (%2 bytes)").arg(where, QString::number(runs.at(i).size)));
    }
    QString text = named.join(QStringLiteral(", "));
    // With 8 runs, six are named and the text ends with " and 2 more places".
    if (runs.size() > kNamed) {
        text += tr(" and %1 more places").arg(runs.size() - kNamed);
    }
    return text;
}

}  // namespace

LockedFile::LockedFile(QString path, int descriptor)
    : path_(std::move(path)), descriptor_(descriptor) {}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
LockedFile::LockedFile(LockedFile&& other) noexcept
    : path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      read_(other.read_),
      access_(other.access_),
      bytes_(std::move(other.bytes_)) {}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed before its descriptor is overwritten, or it would stay
        // open with no owner.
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
    // O_NONBLOCK keeps the opening from hanging on something like a FIFO with no writer; it
    // changes nothing for reads of a regular file.
    const FileResult<int> descriptor =
        FileLock::openLocked(path, (writing ? O_RDWR : O_RDONLY) | O_NONBLOCK,
                             writing ? FileLock::Kind::Exclusive : FileLock::Kind::Shared);
    if (!descriptor.ok()) {
        return descriptor.error();
    }
    // From here the object owns the descriptor, so each early return below closes it through the
    // destructor.
    LockedFile file(path, descriptor.value());
    if (::fstat(descriptor.value(), &file.read_) != 0) {
        return FileError{path, systemReason(errno)};
    }
    if (file.read_.st_size > maxBytes) {
        return FileError{path, tr("the file is %1 bytes long, more than the %2 bytes Korvane "
                                  "reads")
                                   .arg(file.read_.st_size)
                                   .arg(maxBytes)};
    }
    file.access_ = access;
    // bytes_ stays empty in this mode; the contents are reached through readAt() alone.
    if (access == Access::ReadOnDemand) {
        return file;
    }
    FileResult<QByteArray> bytes = readFrom(descriptor.value(), path, 0, file.read_.st_size);
    if (!bytes.ok()) {
        return bytes.error();
    }
    file.bytes_ = std::move(bytes.value());
    return file;
}

FileResult<> LockedFile::stillAsRead() const {
    const FileError changed{path_, tr("the file was changed by another program since Korvane "
                                      "read it; nothing was written")};
    struct stat now {};
    if (::fstat(descriptor_, &now) != 0) {
        return FileError{path_, systemReason(errno)};
    }
    // The descriptor goes on showing the opened file even after another has been renamed over its
    // path, so fstat alone would not notice that; the name has to be checked as well.
    const FileResult<bool> same = FileLock::stillNames(descriptor_, path_);
    if (!same.ok()) {
        return same.error();
    }
    if (!same.value() || now.st_size != read_.st_size || !sameTime(now.st_mtim, read_.st_mtim)) {
        return changed;
    }
    // Size and time can stay the same through a change; the bytes cannot.
    QByteArray chunk(qsizetype(kCompareChunk), Qt::Uninitialized);
    // Compared in pieces to avoid a second buffer as large as the file: 150000 bytes are read as
    // 65536, 65536 and 18928.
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
    // A whole-file replace would leave the file with a different owner here. The change in place
    // keeps the owner but not a new length, hence the size check before it.
    if (!canGiveOwnerOf(read_)) {
        if (bytes.size() != bytes_.size()) {
            return FileError{path_,
                             tr("the file belongs to another user, so it can only be changed "
                                "in place, which cannot make it %1 bytes long; nothing was "
                                "written")
                                 .arg(bytes.size())};
        }
        return patchInPlace(bytes);
    }
    // The name may lead elsewhere by now (a symlink changed): only the file read is replaced.
    return replaceWholeFile(path_, bytes, &read_);
}

FileResult<> LockedFile::patchInPlace(const QByteArray& bytes) {
    if (access_ != Access::Replace) {
        return FileError{path_, tr("the file was opened to be read, not replaced")};
    }
    if (bytes.size() != bytes_.size()) {
        return FileError{path_, tr("a change in place cannot make the file %1 bytes long; "
                                   "nothing was written")
                                    .arg(bytes.size())};
    }
    // The runs are worked out in full before the first write, since the same list later tells what
    // to undo and what was never reached.
    const QList<InPlaceRun> runs = differingRuns(bytes_, bytes);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const InPlaceRun& run = runs.at(i);
        qint64 done = 0;
        const FileResult<> written = writeAt(run.offset, bytes.mid(run.offset, run.size), done);
        if (written.ok()) {
            continue;
        }
        // The old bytes of every run begun are put back, the one that failed included where any
        // of it was written.
        const QList<InPlaceRun> begun = runs.mid(0, done > 0 ? i + 1 : i);
        if (begun.isEmpty()) {
            return written.error();
        }
        FileResult<> putBack;
        for (const InPlaceRun& back : begun) {
            qint64 restored = 0;
            if (putBack = writeAt(back.offset, bytes_.mid(back.offset, back.size), restored);
                !putBack.ok()) {
                break;
            }
        }
        // The old state is reported as back only after it has been synced; the sync is skipped
        // when putting back has already failed.
        if (putBack.ok() && WriteSeam::sync(descriptor_) != 0) {
            putBack = FileError{path_, systemReason(errno)};
        }
        if (putBack.ok()) {
            return FileError{path_,
                             tr("%1; the file is as it was: what had been written in place (at "
                                "%2) was put back")
                                 .arg(written.error().reason, runsText(begun))};
        }
        const QString unwritten =
            i + 1 < runs.size()
                ? tr(", not at %1 (which still hold the old bytes)").arg(runsText(runs.mid(i + 1)))
                : QString();
        return FileError{
            path_,
            tr("%1; the file was being changed in place and is now neither as it "
               "was nor as meant: the new bytes were written at %2%3, and putting "
               "the old bytes back failed too: %4")
                .arg(written.error().reason, runsText(begun), unwritten, putBack.error().reason),
            true};
    }
    // Reached when every run was written, or when there were none; in the latter case a failed
    // sync is reported with the flag false, because the file was not altered.
    if (WriteSeam::sync(descriptor_) != 0) {
        return FileError{
            path_,
            tr("the new contents could not be synced to the disk: %1").arg(systemReason(errno)),
            !runs.isEmpty()};
    }
    bytes_ = bytes;
    // The writes moved the modification time, so without a fresh status the next stillAsRead()
    // would take this change for another program's.
    if (WriteSeam::status(descriptor_, &read_) != 0) {
        return FileError{path_,
                         tr("the new contents were written in full and synced to the disk, but "
                            "the file could not be looked at afterwards: %1")
                             .arg(systemReason(errno)),
                         true};
    }
    return {};
}

FileResult<> LockedFile::writeAt(qint64 offset, const QByteArray& bytes, qint64& done) {
    // Writing starts at the descriptor's own position, so it is set for each run; the pread calls
    // elsewhere neither use nor move it. If the seek fails, done keeps the caller's 0.
    if (::lseek(descriptor_, offset, SEEK_SET) != offset) {
        return FileError{path_, systemReason(errno)};
    }
    const int error = WriteSeam::writeAll(descriptor_, bytes.constData(), bytes.size(), done);
    if (error != 0) {
        return FileError{path_,
                         tr("the new contents could not be written: %1").arg(systemReason(error))};
    }
    // Writing can end without an error code and still fall short, so the count is checked
    // separately.
    if (done < bytes.size()) {
        return FileError{path_, shortWriteReason(done, bytes.size())};
    }
    return {};
}
