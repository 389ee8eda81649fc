#include "cli/cli_failure.h"

#include "cli/terminal_text.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

#include <cstdio>

CliFailure inputError(const QString& message) {
    return {kInputError, message};
}

QString describedFile(const FileError& error) {
    return QStringLiteral("%1: %2").arg(shownPath(error.path), error.reason);
}

CliFailure fileError(const FileError& error) {
    return {kFileError, describedFile(error)};
}

CliFailure allOf(const QList<CliFailure>& failures) {
    CliFailure all{kSuccess, {}};
    QStringList messages;
    for (const CliFailure& failure : failures) {
        all.status = std::max(all.status, failure.status);
        messages.append(failure.message);
    }
    all.message = messages.join(QLatin1Char('\n') + QCoreApplication::applicationName() +
                                QStringLiteral(": "));
    return all;
}

CliFailure failureOf(const PatchError& error) {
    using Kind = PatchError::Kind;
    const auto said = [&error](int status, const QString& reason) {
        return CliFailure{status, describedFile({error.path, reason})};
    };
    switch (error.kind) {
        case Kind::Unreadable:
        case Kind::WriteFailed:
        case Kind::PartlyWritten:
        case Kind::PartlyPatched:
            return said(kFileError, error.reason);
        case Kind::SizeUnknown:
            return said(kFileError, QCoreApplication::translate(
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
            return inputError(
                QCoreApplication::translate("PatchCommands",
                                            "%1 and %2 are the same: there is nothing to patch.")
                    .arg(shownPath(error.path), shownPath(error.other)));
        case Kind::CannotMake:
            return inputError(error.reason);
        case Kind::WrongEdition:
        case Kind::UncheckedEdition:
        case Kind::DamagedPatch:
        case Kind::WrongFile:
        case Kind::AlreadyApplied:
        case Kind::WrongLength:
        case Kind::OutputRefused:
            break;
    }
    return said(kInputError, error.reason);
}

namespace {

bool& quietFlag() {
    static bool value = false;
    return value;
}

}  // namespace

void setQuiet(bool quiet) {
    quietFlag() = quiet;
}

void printOut(const QString& text) {
    if (quietFlag()) {
        return;
    }
    const QByteArray bytes = terminalText(text).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

void printError(const QString& text) {
    const QByteArray bytes = terminalText(text).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

void printWarning(const QString& message) {
    if (!quietFlag()) {
        printError(QCoreApplication::applicationName() + QStringLiteral(": ") +
                   QCoreApplication::translate("CliFailure", "warning: %1").arg(message) +
                   QLatin1Char('\n'));
    }
}

std::optional<CliFailure> failureIn(const CliResult<>& result) {
    if (result.ok()) {
        return std::nullopt;
    }
    return result.error();
}

void reportFailure(const CliFailure& failure) {
    if (!failure.message.isEmpty()) {
        printError(QCoreApplication::applicationName() + QStringLiteral(": ") + failure.message +
                   QLatin1Char('\n'));
    }
}
