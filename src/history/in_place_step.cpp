#include "history/in_place_step.h"

#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "history/game_history.h"
#include "history/kept_original.h"

InPlaceStep::InPlaceStep(QString gamePath, QByteArray before, std::optional<HistoryDatabase> store)
    : gamePath_(std::move(gamePath)), before_(std::move(before)), store_(std::move(store)) {}

FileResult<InPlaceStep> InPlaceStep::begin(const QString& gamePath) {
    const FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Quick);
    if (!history.ok()) {
        return history.error();
    }
    if (!history.value().original()) {
        // The window keeps the original when the file is chosen; one forgotten since is kept
        // now, and a store that cannot keep one leaves the screens writing as they always have.
        FileResult<LockedFile> file =
            LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
        if (!file.ok()) {
            return file.error();
        }
        (void)KeptOriginals::keep(gamePath, file.value().bytes());
    }
    FileResult<std::optional<HistoryDatabase>> store = GameHistory::lockFor(gamePath);
    if (!store.ok()) {
        return store.error();
    }
    // Checked again under the lock, and the file read after it: what is read is what the step
    // starts from.
    if (store.value()) {
        if (auto locked = GameHistory::read(gamePath, GameHistory::Depth::Quick); !locked.ok()) {
            return locked.error();
        }
    }
    FileResult<LockedFile> file =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return file.error();
    }
    return InPlaceStep(gamePath, file.value().bytes(), std::move(store.value()));
}

FileResult<> InPlaceStep::record(const StepCause& cause) {
    if (!store_) {
        return {};
    }
    FileResult<LockedFile> file =
        LockedFile::open(gamePath_, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return file.error();
    }
    if (file.value().bytes() == before_) {
        return {};
    }
    if (auto recorded = GameHistory::recordLocked(gamePath_, before_, file.value().bytes(), cause);
        !recorded.ok()) {
        return recorded.error();
    }
    return {};
}
