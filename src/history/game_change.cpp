#include "history/game_change.h"

#include "gamefile/edition.h"
#include "gamefile/whole_file.h"
#include "history/game_history.h"
#include "history/kept_original.h"

#include <QCoreApplication>

GameChange::GameChange(LockedFile file, std::optional<HistoryDatabase> store)
    : file_(std::move(file)), store_(std::move(store)) {}

FileResult<GameChange> GameChange::open(const QString& path, Expect expect) {
    FileResult<std::optional<HistoryDatabase>> store = GameHistory::lockFor(path);
    if (!store.ok()) {
        return store.error();
    }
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
    return GameChange(std::move(file.value()), std::move(store.value()));
}

FileResult<KeptOriginals::Keeping> GameChange::keepOriginal() const {
    if (!store_) {
        return KeptOriginals::keep(path(), bytes());
    }
    // The store is locked already: its history is read under that lock.
    const FileResult<GameHistory> history = GameHistory::read(path(), GameHistory::Depth::Quick);
    if (!history.ok()) {
        return history.error();
    }
    if (history.value().original()) {
        return KeptOriginals::Keeping{};
    }
    return KeptOriginals::keepSeenUnderLock(KeptOriginals::keyPath(path()), bytes());
}

FileResult<> GameChange::write(const QByteArray& changed, const StepCause& cause) {
    if (changed == bytes()) {
        return {};
    }
    // Recorded before the replace: a crash in between leaves a step the file does not show yet,
    // which the history tells as not landed, never a change it does not hold.
    const FileResult<Step> recorded =
        store_ ? GameHistory::recordLocked(path(), bytes(), changed, cause)
               : GameHistory::record(path(), bytes(), changed, cause);
    if (!recorded.ok()) {
        return recorded.error();
    }
    return file_.replace(changed);
}
