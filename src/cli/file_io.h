#pragma once

#include "cli/cli_failure.h"
#include "gamefile/locked_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every game file the tool reads passes the file selection's edition check first, with its
// messages: only a regular file of the 16 MB edition is read. It is read whole, under the lock
// every Korvane takes, which the returned file holds until it goes.
CliResult<LockedFile> openGameFile(const QString& path, LockedFile::Access access);
CliResult<QByteArray> readGameFile(const QString& path);

// A file the tool only reads (a mod, a patch; "-" is standard input), refused when larger than
// maxBytes without reading further.
CliResult<QByteArray> readInputFile(const QString& path, qint64 maxBytes);

// Writes what a command makes (a mod, a patch) to output ("-" is standard output), never over
// one of its inputs or a game file.
CliResult<> writeOutput(const QString& output, const QByteArray& bytes, const QStringList& inputs);
