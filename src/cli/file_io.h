#pragma once

#include "cli/cli_failure.h"
#include "gamefile/locked_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The tool's files, read and written as the Patch Creator's are (see patchfiles/file_input.h),
// with the tool's exit statuses and messages.

// Only a regular file of the 16 MB edition is read, under the lock every Korvane takes, which
// the returned file holds until it goes.
CliResult<LockedFile> openGameFile(const QString& path, LockedFile::Access access);
CliResult<QByteArray> readGameFile(const QString& path);
// Whether the file is one a change may open (a regular file of the 16 MB edition), told by its
// length before a byte is read.
CliResult<> checkGameFile(const QString& path);

// A file the tool only reads (a mod, a patch; "-" is standard input), refused when larger than
// maxBytes without reading further.
CliResult<QByteArray> readInputFile(const QString& path, qint64 maxBytes);

// Writes what a command makes (a mod, a patch) to output ("-" is standard output), never over
// one of its inputs or a game file.
CliResult<> writeOutput(const QString& output, const QByteArray& bytes, const QStringList& inputs);

// A result of the shared file and patch layer, with the failure told as the tool tells it.
template <typename T>
CliResult<T> toolResult(Outcome<T> outcome) {
    if (!outcome.ok()) {
        return failureOf(outcome.error());
    }
    return std::move(outcome.value());
}
