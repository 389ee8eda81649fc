#include "whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileResult<QByteArray> readWholeFile(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return FileError{path, folderReason()};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileError{path, file.errorString()};
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) {
        return FileError{path, file.errorString()};
    }
    return bytes;
}

FileResult<> replaceWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return FileError{path, file.errorString()};
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileError{path, reason};
    }
    if (!file.commit()) {
        return FileError{path, file.errorString()};
    }
    return {};
}
