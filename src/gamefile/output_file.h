#pragma once

#include "gamefile/file_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The files Korvane makes beside a game (a patch, a mod, a change list) never land on what was
// read to make them, nor on a game file.

// Why output must not be written by a command that reads inputs: it is the same file as one of
// them (the same device and inode, through symlinks), or an existing file of either edition's
// exact length. Nothing when it may be written. "-" is standard output, checked the same way
// when it is a file.
std::optional<FileError> outputRefusal(const QString& output, const QStringList& inputs);

// Writes bytes to output after that check: "-" to standard output, else through
// replaceWholeFile, so a failure leaves an existing file as it was.
FileResult<> writeOutputFile(const QString& output, const QByteArray& bytes,
                             const QStringList& inputs);
