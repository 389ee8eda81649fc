#include "cli/file_io.h"

#include "cli/misplaced_file.h"
#include "patchfiles/file_input.h"

namespace {

// A game file refused for its length may be a mod or a patch given in its place: that is told
// too, with the command that takes it.
template <typename T>
CliResult<T> gameFileResult(Outcome<T> outcome) {
    if (!outcome.ok() && outcome.error().kind == PatchError::Kind::WrongEdition) {
        if (std::optional<CliFailure> misplaced = notAGameFile(outcome.error().path)) {
            return allOf({failureOf(outcome.error()), *misplaced});
        }
    }
    return toolResult(std::move(outcome));
}

}  // namespace

CliResult<QByteArray> readInputFile(const QString& path, qint64 maxBytes) {
    return toolResult(PatchFiles::readInput(path, {maxBytes, true}));
}

CliResult<LockedFile> openGameFile(const QString& path, LockedFile::Access access) {
    return gameFileResult(PatchFiles::openGameFile(path, access));
}

CliResult<> checkGameFile(const QString& path) {
    return gameFileResult(PatchFiles::gameFileEdition(path));
}

CliResult<QByteArray> readGameFile(const QString& path) {
    return gameFileResult(PatchFiles::readGameFile(path));
}

CliResult<> writeOutput(const QString& output, const QByteArray& bytes, const QStringList& inputs) {
    return toolResult(PatchFiles::writeOutput(output, bytes, inputs));
}
