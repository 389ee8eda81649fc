#pragma once

#include "gamefile/file_error.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// What GameChange, the one way Korvane changes a game file whole, is built on: the file is
// opened, locked against every other Korvane (window or tool) and read; the lock is held until
// the object goes, so nothing another Korvane does falls between the read and the replace.
class LockedFile {
public:
    // What the file is opened for. Replace opens it for writing, as the screens do (so a file
    // the user may not write is refused, as it is there), with the exclusive lock, and reads it
    // whole. Read and ReadOnDemand take the shared lock, which keeps writers out but not other
    // readers; ReadOnDemand reads only the ranges asked for (readAt), sparing a 1.4 MB buffer.
    enum class Access { Replace, Read, ReadOnDemand };

    // Opens the regular file at path (through a symlink, the file it names) for access, waits
    // for the lock and reads the file. A file larger than maxBytes is refused unread.
    static FileResult<LockedFile> open(const QString& path, qint64 maxBytes, Access access);

    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile();

    const QString& path() const { return path_; }
    const QByteArray& bytes() const { return bytes_; }
    qint64 size() const { return read_.st_size; }

    // The width bytes at offset as the file holds them now; fails past the file's end.
    FileResult<QByteArray> readAt(qint64 offset, qint64 width) const;

    // Replaces the file with bytes (see replaceWholeFile), but only if it still holds exactly
    // what was read: the same file, size, modification time and bytes. Otherwise another
    // program changed it meanwhile, and nothing is written. A file of another user that this
    // user may write cannot keep its owner through a replace: it is written in place instead
    // (patchInPlace). Only for Access::Replace.
    FileResult<> replace(const QByteArray& bytes);

    // Writes bytes (as long as the file) over the file in place, only the runs that differ from
    // what was read, in order, then syncs; the file keeps its owner and its inode. A write that
    // fails part way puts the runs already written back as they were, so the file is as it was
    // (FileError::replaced false); only when that fails too is the file left neither as it was
    // nor as meant (replaced true). The reason names the runs that hold the new bytes and those
    // that do not. Once written, bytes are what the file holds as read. Only for
    // Access::Replace.
    FileResult<> patchInPlace(const QByteArray& bytes);

private:
    LockedFile(QString path, int descriptor);
    FileResult<> stillAsRead() const;
    // done counts the bytes written, also when it fails.
    FileResult<> writeAt(qint64 offset, const QByteArray& bytes, qint64& done);

    QString path_;
    int descriptor_ = -1;
    struct stat read_ {};
    Access access_ = Access::Replace;
    QByteArray bytes_;
};
