#pragma once

#include "file_error.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// The one way Korvane replaces a game file whole (the tool's changes, a patch, a restore): the
// file is opened, locked against every other Korvane (window or tool) and read; the lock is held
// until the object goes, so nothing another Korvane does falls between the read and the replace.
class LockedFile {
public:
    // Whether open() reads the whole file, or a command reads only the ranges it shows
    // (readAt), which spares it a 1.4 MB buffer; such a file cannot be replaced.
    enum class Reading { Whole, OnDemand };

    // Opens the regular file at path (through a symlink, the file it names), waits for the lock
    // and reads the file whole. A file larger than maxBytes is refused unread.
    static FileResult<LockedFile> open(const QString& path, qint64 maxBytes,
                                       Reading reading = Reading::Whole);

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
    // program changed it meanwhile, and nothing is written.
    FileResult<> replace(const QByteArray& bytes);

private:
    LockedFile(QString path, int descriptor);
    FileResult<> stillAsRead() const;

    QString path_;
    int descriptor_ = -1;
    struct stat read_ {};
    Reading reading_ = Reading::Whole;
    QByteArray bytes_;
};
