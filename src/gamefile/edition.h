#pragma once

#include "gamefile/file_error.h"

#include <QString>

#include <optional>

// The two editions of the game program file, told apart by their exact length in bytes.
enum class Edition { Edition16, Edition8, Other };

inline constexpr qint64 kEdition16Length = 1'407'137;
inline constexpr qint64 kEdition8Length = 1'419'421;

// Far larger than either edition: no file taken for a game file (read, kept, or made by a
// patch) may be larger, so that a wrong file is refused before it is read.
inline constexpr qint64 kLargestGameFile = 16 * 1024 * 1024;

Edition editionOfLength(qint64 length);

// The edition of the file at path, or why its length could not be read (it does not exist,
// it is a folder, access is refused).
FileResult<Edition> editionOf(const QString& path);

// What the file selection tells the user about a file of this edition that it does not accept,
// or nothing for Edition16.
std::optional<QString> editionRefusal(Edition edition);
