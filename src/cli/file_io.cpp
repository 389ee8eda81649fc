#include "file_io.h"

#include "edition.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FileIo", text);
}

}  // namespace

CliResult<QByteArray> readInputFile(const QString& path, qint64 maxBytes) {
    const qint64 size = QFileInfo(path).size();
    if (size > maxBytes) {
        return inputError(FileError{path, tr("the file is %1 bytes long, more than the %2 bytes "
                                             "the tool reads")
                                              .arg(size)
                                              .arg(maxBytes)}
                              .describe());
    }
    FileResult<QByteArray> bytes = readWholeFile(path);
    if (!bytes.ok()) {
        return fileError(bytes.error());
    }
    return bytes.value();
}

CliResult<QByteArray> readGameFile(const QString& path) {
    const FileResult<Edition> edition = editionOf(path);
    if (!edition.ok()) {
        return fileError(
            {path, tr("the size of the file could not be read: %1").arg(edition.error().reason)});
    }
    if (auto refusal = editionRefusal(edition.value())) {
        return inputError(FileError{path, *refusal}.describe());
    }
    CliResult<QByteArray> bytes = readInputFile(path, kEdition16Length);
    if (bytes.ok() && bytes.value().size() != kEdition16Length) {
        return fileError({path, tr("the file changed its length while it was read")});
    }
    return bytes;
}

CliResult<> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    if (const FileResult<> written = replaceWholeFile(path, bytes); !written.ok()) {
        return fileError(written.error());
    }
    return {};
}
