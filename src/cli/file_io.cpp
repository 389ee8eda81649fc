#include "cli/file_io.h"

#include "patchfiles/file_input.h"

CliResult<QByteArray> readInputFile(const QString& path, qint64 maxBytes) {
    return toolResult(PatchFiles::readInput(path, {maxBytes, true}));
}

CliResult<LockedFile> openGameFile(const QString& path, LockedFile::Access access) {
    return toolResult(PatchFiles::openGameFile(path, access));
}

CliResult<GameChange> openGameChange(const QString& path) {
    return toolResult(PatchFiles::openGameChange(path));
}

CliResult<QByteArray> readGameFile(const QString& path) {
    return toolResult(PatchFiles::readGameFile(path));
}

CliResult<> writeOutput(const QString& output, const QByteArray& bytes, const QStringList& inputs) {
    return toolResult(PatchFiles::writeOutput(output, bytes, inputs));
}
