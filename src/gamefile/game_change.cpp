#include "gamefile/game_change.h"

#include "gamefile/edition.h"
#include "gamefile/game_history.h"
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

FileResult<> GameChange::write(const QByteArray& changed, const StepCause& cause) {
    if (changed == bytes()) {
        return {};
    }
    // Recorded before the replace: a crash in between leaves a step the file does not show yet,
    // which the history tells as not landed, never a change it does not hold.
    if (auto recorded = GameHistory::record(path(), bytes(), changed, cause); !recorded.ok()) {
        return recorded.error();
    }
    return file_.replace(changed);
}
