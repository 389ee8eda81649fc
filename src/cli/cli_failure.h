#pragma once

#include "file_error.h"
#include "result.h"

#include <QString>

#include <variant>

// The tool's exit statuses: a usage or input error (a bad argument, a mod or patch that cannot
// be used, a file of the wrong edition) is 1; a file that cannot be read or written is 2.
enum ExitStatus { kSuccess = 0, kInputError = 1, kFileError = 2 };

// Why a command stopped, and the exit status that says so.
struct CliFailure {
    int status;
    QString message;
};

template <typename T = std::monostate>
using CliResult = Result<T, CliFailure>;

CliFailure inputError(const QString& message);
// "<path>: <reason>", status 2.
CliFailure fileError(const FileError& error);

// Writes text to standard output or standard error, in UTF-8.
void printOut(const QString& text);
void printError(const QString& text);

// "korvane-cli: <message>" on standard error; returns the failure's exit status.
int reportFailure(const CliFailure& failure);
