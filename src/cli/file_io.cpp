#include "cli/file_io.h"

#include "gamefile/edition.h"
#include "gamefile/output_file.h"
#include "gamefile/whole_file.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FileIo", text);
}

}  // namespace

CliResult<QByteArray> readInputFile(const QString& path, qint64 maxBytes) {
    FileResult<QByteArray> bytes = readAtMost(path, maxBytes);
    if (!bytes.ok()) {
        return fileError(bytes.error());
    }
    if (bytes.value().size() > maxBytes) {
        return inputError(
            FileError{path, tr("the file is larger than the %1 bytes the tool reads").arg(maxBytes)}
                .describe());
    }
    return bytes.value();
}

CliResult<LockedFile> openGameFile(const QString& path, LockedFile::Access access) {
    const FileResult<Edition> edition = editionOf(path);
    if (!edition.ok()) {
        return fileError(
            {path, tr("the size of the file could not be read: %1").arg(edition.error().reason)});
    }
    if (auto refusal = editionRefusal(edition.value())) {
        return inputError(FileError{path, *refusal}.describe());
    }
    FileResult<LockedFile> file = LockedFile::open(path, kEdition16Length, access);
    if (!file.ok()) {
        return fileError(file.error());
    }
    if (file.value().size() != kEdition16Length) {
        return fileError({path, tr("the file changed its length while it was read")});
    }
    return std::move(file.value());
}

CliResult<QByteArray> readGameFile(const QString& path) {
    const CliResult<LockedFile> file = openGameFile(path, LockedFile::Access::Read);
    if (!file.ok()) {
        return file.error();
    }
    return file.value().bytes();
}

CliResult<> writeOutput(const QString& output, const QByteArray& bytes, const QStringList& inputs) {
    if (const std::optional<FileError> refusal = outputRefusal(output, inputs)) {
        return inputError(refusal->describe());
    }
    if (const FileResult<> written = writeOutputFile(output, bytes, inputs); !written.ok()) {
        return fileError(written.error());
    }
    return {};
}
