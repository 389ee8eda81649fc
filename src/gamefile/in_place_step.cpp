#include "gamefile/in_place_step.h"

#include "gamefile/edition.h"
#include "gamefile/game_history.h"
#include "gamefile/kept_original.h"
#include "gamefile/locked_file.h"

InPlaceStep::InPlaceStep(QString gamePath, QByteArray before)
    : gamePath_(std::move(gamePath)), before_(std::move(before)) {}

FileResult<InPlaceStep> InPlaceStep::begin(const QString& gamePath) {
    if (auto history = GameHistory::read(gamePath, GameHistory::Depth::Quick); !history.ok()) {
        return history.error();
    }
    FileResult<LockedFile> file =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return file.error();
    }
    // The window keeps the original when the file is chosen; one forgotten since is kept now,
    // and a store that cannot keep one leaves the screens writing as they always have.
    (void)KeptOriginals::keep(gamePath, file.value().bytes());
    return InPlaceStep(gamePath, file.value().bytes());
}

FileResult<> InPlaceStep::record(const StepCause& cause) {
    FileResult<LockedFile> file =
        LockedFile::open(gamePath_, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return file.error();
    }
    if (file.value().bytes() == before_) {
        return {};
    }
    if (auto recorded = GameHistory::record(gamePath_, before_, file.value().bytes(), cause);
        !recorded.ok()) {
        return recorded.error();
    }
    return {};
}
