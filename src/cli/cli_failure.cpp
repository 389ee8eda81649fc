/*
 * Turns what stops a command into an exit status with a message, and holds the functions that
 * print. A PatchError or FileError becomes a CliFailure through failureOf or fileError, allOf
 * merges several, and reportFailure prints the outcome behind the program's name. Two process-wide
 * flags hold back output, so setQuiet and setJsonOutput must run before the printing they are to
 * silence. Text passes through terminalText and leaves as UTF-8.
 */
#include "cli/cli_failure.h"

#include "cli/terminal_text.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

#include <cerrno>
#include <cstdio>

CliFailure inputError(const QString& message) {
    return {kInputError, message};
}

QString describedFile(const FileError& error) {
    // Both values go into one arg call, which fills the markers in a single pass. With two chained
    // calls, a path such as a%2.exe would have its own %2 replaced by the reason.
    return QStringLiteral("%1: %2").arg(shownPath(error.path), error.reason);
}

CliFailure fileError(const FileError& error) {
    return {kFileError, describedFile(error)};
}

CliFailure allOf(const QList<CliFailure>& failures) {
    CliFailure all{kSuccess, {}};
    QStringList messages;
    for (const CliFailure& failure : failures) {
        // The maximum works because the statuses are numbered by gravity: 1 and 2 together give 2.
        // An empty list stays at success with an empty message.
        all.status = std::max(all.status, failure.status);
        messages.append(failure.message);
    }
    // The separator carries the program's name because reportFailure puts it before the first
    // message only. Messages a and b thus print as two lines, each beginning with the name.
    all.message = messages.join(QLatin1Char('\n') + QCoreApplication::applicationName() +
                                QStringLiteral(": "));
    return all;
}

CliFailure failureOf(const PatchError& error) {
    using Kind = PatchError::Kind;
    const auto said = [&error](int status, const QString& reason) {
        return CliFailure{status, describedFile({error.path, reason})};
    };
    // The error carries the reason as text, not as a number, so a missing file is recognised by
    // comparing it with the system's text for ENOENT. It changes only the wording, never the
    // status.
    const bool missing = error.reason == systemReason(ENOENT);
    const QString doesNotExist = QCoreApplication::translate("FileIo", "the file does not exist");
    switch (error.kind) {
        case Kind::Unreadable:
            return said(kFileError, missing ? doesNotExist : error.reason);
        case Kind::WriteFailed:
        case Kind::PartlyWritten:
        case Kind::PartlyPatched:
            return said(kFileError, error.reason);
        case Kind::SizeUnknown:
            return said(kFileError,
                        missing ? doesNotExist
                                : QCoreApplication::translate(
                                      "FileIo", "the size of the file could not be read: %1")
                                      .arg(error.reason));
        case Kind::ChangedSinceCheck:
            return said(kFileError,
                        QCoreApplication::translate(
                            "CliFailure",
                            "the file changed since the patch was checked; nothing was written"));
        case Kind::TooLarge:
            return said(kInputError,
                        QCoreApplication::translate(
                            "FileIo", "the file is larger than the %1 bytes the tool reads")
                            .arg(error.size));
        case Kind::NotAPatch:
            return said(kInputError,
                        QCoreApplication::translate("PatchCommands",
                                                    "This is neither a BPS patch (\"BPS1\") nor "
                                                    "an IPS patch (\"PATCH\")."));
        case Kind::Identical:
            // Uses inputError, not said, because the message names both files itself and a path in
            // front would repeat one.
            return inputError(
                QCoreApplication::translate("PatchCommands",
                                            "%1 and %2 are the same: there is nothing to patch.")
                    .arg(shownPath(error.path), shownPath(error.other)));
        case Kind::CannotMake:
            return inputError(error.reason);
        // Both parts have status 1, so the merged failure has it too. The one arg call in the hint
        // fills all three places marked %1.
        case Kind::WrongFile:
            // Most often a copy changed since (by a mod, a screen) that the patch was not made
            // for: the way to see that, and the way back.
            return allOf({said(kInputError, error.reason),
                          inputError(QCoreApplication::translate(
                                         "CliFailure",
                                         "if %1 was changed since its original was kept, "
                                         "'korvane-cli original %1' shows what changed and "
                                         "'korvane-cli restore %1' puts the original back")
                                         .arg(shownPath(error.path)))});
        // These kinds show their own reason with status 1. They are listed in place of a default
        // label, so a compiler that checks enum switches can point out a kind added later; such a
        // kind would also end at the return below.
        case Kind::WrongEdition:
        case Kind::UncheckedEdition:
        case Kind::DamagedPatch:
        case Kind::AlreadyApplied:
        case Kind::WrongLength:
        case Kind::OutputRefused:
            break;
    }
    return said(kInputError, error.reason);
}

namespace {

// The reference lets setQuiet write the same variable that the print functions read;
// jsonOutputFlag works alike.
bool& quietFlag() {
    static bool value = false;
    return value;
}

bool& jsonOutputFlag() {
    static bool value = false;
    return value;
}

void writeOut(const QString& text) {
    const QByteArray bytes = terminalText(text).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

}  // namespace

void setQuiet(bool quiet) {
    quietFlag() = quiet;
}

void setJsonOutput(bool json) {
    jsonOutputFlag() = json;
}

void printOut(const QString& text) {
    // Either flag is enough to hold the text back, whereas printData checks neither, so the JSON
    // document appears even in a quiet run.
    if (quietFlag() || jsonOutputFlag()) {
        return;
    }
    writeOut(text);
}

void printData(const QString& text) {
    writeOut(text);
}

void printError(const QString& text) {
    const QByteArray bytes = terminalText(text).toUtf8();
    // Tests no flag, so errors show in quiet and JSON runs alike.
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

void printWarning(const QString& message) {
    // Only the quiet flag counts here: in a JSON run the warning cannot mix with the document, as
    // it goes to standard error.
    if (!quietFlag()) {
        printError(QCoreApplication::applicationName() + QStringLiteral(": ") +
                   QCoreApplication::translate("CliFailure", "warning: %1").arg(message) +
                   QLatin1Char('\n'));
    }
}

std::optional<CliFailure> failureIn(const CliResult<>& result) {
    // The error is read only once the result is known to hold one.
    if (result.ok()) {
        return std::nullopt;
    }
    return result.error();
}

void reportFailure(const CliFailure& failure) {
    // An empty message prints nothing, not even the name, and leaves the status as the only sign
    // of failure.
    if (!failure.message.isEmpty()) {
        printError(QCoreApplication::applicationName() + QStringLiteral(": ") + failure.message +
                   QLatin1Char('\n'));
    }
}
