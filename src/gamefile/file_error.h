#pragma once

#include "gamefile/result.h"

#include <QString>

#include <optional>
#include <variant>

// Why a file could not be used: the file's path and the system's reason, in words a user can
// act on.
struct FileError {
    QString path;
    QString reason;
    // The file's new contents took its place before the failure (its folder could not be synced
    // after the rename), so "the file is as it was" would be untrue.
    bool replaced = false;
    // The file is one of Korvane's own store that is not what Korvane wrote there (a link, a
    // pipe, a file too large or not whole): damage to tell, never a passing failure to retry.
    bool damaged = false;

    // "<path>: <reason>", with the path in the platform's own separators.
    QString describe() const;
};

// The reason given when a path names a folder where a file is needed.
QString folderReason();

// Why a file of this kind (st_mode) cannot be read whole or replaced: a folder, a named pipe, a
// device or a socket. Nothing for a regular file.
std::optional<QString> fileKindReason(unsigned mode);

// The system's words for an errno value.
QString systemReason(int error);

// Why a write stopped short without a reason from the system.
QString shortWriteReason(qint64 written, qint64 expected);

// A value, or the file and the reason there is none.
template <typename T = std::monostate>
using FileResult = Result<T, FileError>;
