#include "cli_failure.h"

#include <QCoreApplication>

#include <cstdio>

CliFailure inputError(const QString& message) {
    return {kInputError, message};
}

CliFailure fileError(const FileError& error) {
    return {kFileError, error.describe()};
}

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

void printError(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

int reportFailure(const CliFailure& failure) {
    printError(QCoreApplication::applicationName() + QStringLiteral(": ") + failure.message +
               QLatin1Char('\n'));
    return failure.status;
}
