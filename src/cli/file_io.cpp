#include "file_io.h"

#include "edition.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FileIo", text);
}

CliResult<QByteArray> readWhole(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fileError({path, file.errorString()});
    }
    if (file.size() > maxBytes) {
        return inputError(FileError{path, tr("the file is %1 bytes long, more than the %2 bytes "
                                             "the tool reads")
                                              .arg(file.size())
                                              .arg(maxBytes)}
                              .describe());
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) {
        return fileError({path, file.errorString()});
    }
    return bytes;
}

}  // namespace

CliResult<QByteArray> readGameFile(const QString& path) {
    const FileResult<Edition> edition = editionOf(path);
    if (!edition.ok()) {
        return fileError(
            {path, tr("the size of the file could not be read: %1").arg(edition.error().reason)});
    }
    if (auto refusal = editionRefusal(edition.value())) {
        return inputError(FileError{path, *refusal}.describe());
    }
    CliResult<QByteArray> bytes = readWhole(path, kEdition16Length);
    if (bytes.ok() && bytes.value().size() != kEdition16Length) {
        return fileError({path, tr("the file changed its length while it was read")});
    }
    return bytes;
}

CliResult<QByteArray> readInputFile(const QString& path, qint64 maxBytes) {
    if (QFileInfo(path).isDir()) {
        return fileError({path, tr("this is a folder, not a file")});
    }
    return readWhole(path, maxBytes);
}

CliResult<> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fileError({path, file.errorString()});
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fileError({path, reason});
    }
    if (!file.commit()) {
        return fileError({path, file.errorString()});
    }
    return {};
}
