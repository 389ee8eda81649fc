#pragma once

#include "gamefile/file_error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The files of Korvane's own store (kept originals and histories). What lies at a store name is
// never followed or waited on: a link, a pipe, a device or a folder there is damage, told as
// such, never read or written through; a file that cannot be read is an error, never taken for
// one that is not there.
namespace StoreFiles {

// The file's bytes, or nothing when no file has that name. A file larger than limit is damage.
FileResult<std::optional<QByteArray>> read(const QString& path, qint64 limit);

// The file's size, or nothing when no file has that name, without opening it.
FileResult<std::optional<qint64>> size(const QString& path);

// Writes bytes as the file at path through the safe replace (a temporary file, synced, renamed
// over it, the folder synced). A link or anything but a regular file at path is refused.
FileResult<> write(const QString& path, const QByteArray& bytes);

// Makes the folder (and its parents) unless it is there; a link or anything but a folder at its
// own name is damage.
FileResult<> makeFolder(const QString& path);

// Whether a folder has that name: nothing there gives false, a link or a file there is damage.
FileResult<bool> isFolder(const QString& path);

// What stands at a store name, by its st_mode: "a symbolic link", "a named pipe", ...
QString kindOf(unsigned mode);

// The reason given for damage at a store name: "<what it is>: Korvane did not put it there".
QString damageReason(const QString& what);
QString linkReason();

}  // namespace StoreFiles
