/*
 * Words the reasons why a file cannot be used, from a file mode, an errno value or a short write,
 * and joins a reason to its path for display.
 */
#include "gamefile/file_error.h"

#include <QCoreApplication>
#include <QDir>

#include <sys/stat.h>

#include <cstring>

QString FileError::describe() const {
    // Both values go in with one arg call, so a %2 that is part of the path is not taken for a
    // placeholder.
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString folderReason() {
    return QCoreApplication::translate("GameFile", "this is a folder, not a file");
}

std::optional<QString> fileKindReason(unsigned mode) {
    if (S_ISREG(mode)) {
        return std::nullopt;
    }
    if (S_ISDIR(mode)) {
        return folderReason();
    }
    if (S_ISFIFO(mode)) {
        return QCoreApplication::translate("GameFile", "this is a pipe, not a regular file");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QCoreApplication::translate("GameFile", "this is a device, not a regular file");
    }
    if (S_ISSOCK(mode)) {
        return QCoreApplication::translate("GameFile", "this is a socket, not a regular file");
    }
    // Catches whatever kind the tests above do not name, so only a regular file gets no reason.
    return QCoreApplication::translate("GameFile", "this is not a regular file");
}

QString systemReason(int error) {
    // Callers pass errno straight after the failed call, before another call can change it. The
    // words come in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shortWriteReason(qint64 written, qint64 expected) {
    return QCoreApplication::translate("GameFile",
                                       "only %1 of %2 bytes could be written; the disk may be full")
        .arg(written)
        .arg(expected);
}
