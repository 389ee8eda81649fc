#include "file_error.h"

#include <QDir>

QString FileError::describe() const {
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}
