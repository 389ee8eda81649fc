#include "history/in_place_step.h"

#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "history/game_history.h"
#include "history/kept_original.h"
#include "history/partly_landed.h"
#include "history/step_check.h"
#include "history/store_layout.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("InPlaceStep", text);
}

// The file read under the shared lock; where the last step landed only in part, that step is
// finished first, in place, under the exclusive lock, and the file is read as it leaves it. A
// step at odds with itself (unsound) is never finished: that is damage, and nothing is written.
FileResult<QByteArray> readWhole(const QString& gamePath, const std::optional<Step>& last,
                                 const std::optional<FileError>& unsound) {
    FileResult<LockedFile> file =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return file.error();
    }
    if (!last || !finishedStep(*last, file.value().bytes())) {
        return file.value().bytes();
    }
    if (unsound) {
        return *unsound;
    }
    file = FileError{};
    FileResult<LockedFile> writable =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Replace);
    if (!writable.ok()) {
        return writable.error();
    }
    const std::optional<QByteArray> finished = finishedStep(*last, writable.value().bytes());
    if (!finished) {
        return writable.value().bytes();
    }
    if (auto done = writable.value().patchInPlace(*finished); !done.ok()) {
        return FileError{done.error().path,
                         tr("step %1 of its history had landed only in part, and finishing it "
                            "failed: %2; nothing of this Save was written")
                             .arg(QString::number(last->number), done.error().reason),
                         done.error().replaced};
    }
    return *finished;
}

}  // namespace

InPlaceStep::InPlaceStep(QString gamePath, QByteArray before, std::optional<HistoryDatabase> store)
    : gamePath_(std::move(gamePath)), before_(std::move(before)), store_(std::move(store)) {}

FileResult<InPlaceStep> InPlaceStep::begin(const QString& gamePath) {
    // The store's lock before the file's own, as every writer takes them; a store that cannot be
    // made leaves the screens writing as they always have.
    FileResult<GameHistory::MadeLock> store = GameHistory::lockMaking(gamePath);
    if (!store.ok()) {
        return store.error();
    }
    // Checked under the lock, and the file read after it: what is read is what the step starts
    // from.
    std::optional<Step> last;
    std::optional<FileError> unsound;
    if (store.value().held) {
        FileResult<GameHistory> locked = GameHistory::read(gamePath, GameHistory::Depth::Quick);
        if (!locked.ok()) {
            return locked.error();
        }
        if (!locked.value().original()) {
            // The window keeps the original when the file is chosen; one forgotten since is kept
            // now, and one that cannot be kept leaves the screens writing as they always have.
            FileResult<LockedFile> file =
                LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
            if (!file.ok()) {
                return file.error();
            }
            (void)KeptOriginals::keepSeenUnderLock(StoreLayout::keyPath(gamePath),
                                                   file.value().bytes());
            locked = GameHistory::read(gamePath, GameHistory::Depth::Quick);
            if (!locked.ok()) {
                return locked.error();
            }
        }
        if (!locked.value().steps().isEmpty()) {
            last = locked.value().steps().last();
            if (std::optional<StepFault> fault = faultOf(*last)) {
                unsound = stepDamage(gamePath, locked.value().folder(), *fault);
            }
        }
    }
    FileResult<QByteArray> before = readWhole(gamePath, last, unsound);
    if (!before.ok()) {
        return before.error();
    }
    return InPlaceStep(gamePath, std::move(before.value()), std::move(store.value().held));
}

FileResult<> InPlaceStep::plan(const QByteArray& planned, const StepCause& cause,
                               const QList<ByteRun>& writes) {
    if (!store_ || planned == before_) {
        return {};
    }
    if (auto recorded = GameHistory::recordLocked(gamePath_, before_, planned, cause, writes);
        !recorded.ok()) {
        return recorded.error();
    }
    planned_ = planned;
    return {};
}

FileResult<> InPlaceStep::record(const StepCause& cause, const StepNamer& namer) {
    if (!store_) {
        return {};
    }
    FileResult<LockedFile> file =
        LockedFile::open(gamePath_, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return file.error();
    }
    const QByteArray& now = file.value().bytes();
    if (now == before_ || (planned_ && now == *planned_)) {
        return {};
    }
    StepCause landed = cause;
    landed.changes = namer ? namer(before_, now) : QList<StepChange>();
    if (auto recorded = GameHistory::recordLocked(gamePath_, before_, now, landed);
        !recorded.ok()) {
        return recorded.error();
    }
    return {};
}
