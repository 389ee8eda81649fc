#pragma once

#include "result.h"

#include <QString>

#include <variant>

// Why a file could not be used: the file's path and the system's reason, in words a user can
// act on.
struct FileError {
    QString path;
    QString reason;

    // "<path>: <reason>", with the path in the platform's own separators.
    QString describe() const;
};

// The reason given when a path names a folder where a file is needed.
QString folderReason();

// A value, or the file and the reason there is none.
template <typename T = std::monostate>
using FileResult = Result<T, FileError>;
