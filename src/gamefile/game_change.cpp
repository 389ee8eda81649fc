#include "gamefile/game_change.h"

#include "gamefile/edition.h"
#include "gamefile/kept_original.h"
#include "gamefile/whole_file.h"

#include <QCoreApplication>

GameChange::GameChange(LockedFile file) : file_(std::move(file)) {}

FileResult<GameChange> GameChange::open(const QString& path, Expect expect) {
    FileResult<LockedFile> file =
        LockedFile::open(path, kLargestGameFile, LockedFile::Access::Replace);
    if (!file.ok()) {
        return file.error();
    }
    if (expect == Expect::Edition16) {
        if (auto refusal = editionRefusal(editionOfLength(file.value().size()))) {
            return FileError{path, *refusal};
        }
    }
    removeLeftTemporaries(path);
    return GameChange(std::move(file.value()));
}

FileResult<bool> GameChange::keepOriginal() const {
    return KeptOriginals::keep(path(), bytes());
}

FileResult<> GameChange::write(const QByteArray& changed, const QString& cause) {
    Q_UNUSED(cause);
    if (changed == bytes()) {
        return {};
    }
    return file_.replace(changed);
}
