#pragma once

#include "gamefile/file_error.h"
#include "gamefile/result.h"
#include "patchformat/patch_error.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The tool's exit statuses: a usage or input error (a bad argument, a mod or patch that cannot
// be used, a file of the wrong edition) is 1; a file that cannot be read or written is 2.
enum ExitStatus { kSuccess = 0, kInputError = 1, kFileError = 2 };

// Why a command stopped, and the exit status that says so. A command's run function returns
// it; the tool reports it and exits with its status.
struct CliFailure {
    int status;
    QString message;  // empty when the command's own output has told it already
};

template <typename T = std::monostate>
using CliResult = Result<T, CliFailure>;

CliFailure inputError(const QString& message);
// "<path>: <reason>", the path as the tool shows it.
QString describedFile(const FileError& error);
// The same, status 2.
CliFailure fileError(const FileError& error);
// Several failures told at once, one line each, with the gravest status.
CliFailure allOf(const QList<CliFailure>& failures);
// A file that could not be read or written is status 2; everything else a patch, a game file
// or an output can be refused for is status 1.
CliFailure failureOf(const PatchError& error);

// Writes text to standard output or standard error, in UTF-8, as terminalText: the only way
// the tool prints. While the tool is quiet, nothing goes to standard output.
void printOut(const QString& text);
void printError(const QString& text);

// --quiet: only errors are printed.
void setQuiet(bool quiet);

// --json of a command that changes a file: standard output holds only the JSON document, which
// printData writes; what printOut would tell goes unsaid, and warnings still go to standard
// error.
void setJsonOutput(bool json);
// A JSON document on standard output, as terminalText (control characters escaped already).
void printData(const QString& text);

// "korvane-cli: warning: <message>" on standard error, unless the tool is quiet.
void printWarning(const QString& message);

// The failure a command's result holds, if any. Apart from the tool's main, which must not
// throw, as reading a result's error could.
std::optional<CliFailure> failureIn(const CliResult<>& result);

// "korvane-cli: <message>" on standard error, unless the message is empty.
void reportFailure(const CliFailure& failure);
