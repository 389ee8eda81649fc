#include "file_error.h"

#include <QCoreApplication>
#include <QDir>

QString FileError::describe() const {
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString folderReason() {
    return QCoreApplication::translate("GameFile", "this is a folder, not a file");
}
