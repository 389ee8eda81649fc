#include "cli/cli_failure.h"

#include <QCoreApplication>

#include <cstdio>

CliFailure inputError(const QString& message) {
    return {kInputError, message};
}

CliFailure fileError(const FileError& error) {
    return {kFileError, error.describe()};
}

namespace {

bool& quiet() {
    static bool value = false;
    return value;
}

}  // namespace

void setQuiet(bool value) {
    quiet() = value;
}

void printOut(const QString& text) {
    if (quiet()) {
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

void printError(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

void printWarning(const QString& message) {
    if (!quiet()) {
        printError(QCoreApplication::applicationName() + QStringLiteral(": ") +
                   QCoreApplication::translate("CliFailure", "warning: %1").arg(message) +
                   QLatin1Char('\n'));
    }
}

int reportFailure(const CliFailure& failure) {
    printError(QCoreApplication::applicationName() + QStringLiteral(": ") + failure.message +
               QLatin1Char('\n'));
    return failure.status;
}
