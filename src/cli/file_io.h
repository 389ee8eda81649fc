#pragma once

#include "cli_failure.h"

#include <QByteArray>
#include <QString>

// Every game file the tool reads passes the file selection's edition check first, with its
// messages: only a file of the 16 MB edition is read, and it is read whole.
CliResult<QByteArray> readGameFile(const QString& path);

// A file the tool only reads (a mod, a patch), refused when larger than maxBytes.
CliResult<QByteArray> readInputFile(const QString& path, qint64 maxBytes);

// Replaces the file's contents at once: the bytes go to a temporary file beside it, which then
// takes its place, so a failure leaves the file as it was.
CliResult<> writeFileAtomically(const QString& path, const QByteArray& bytes);
