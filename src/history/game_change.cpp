#include "history/game_change.h"

#include "gamefile/edition.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"
#include "history/game_history.h"
#include "history/partly_landed.h"
#include "history/step_check.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GameChange", text);
}

// Whether the file at path is there and of a length the change expects, by its status alone:
// a store is made only for a file that is changed.
bool mayBeChanged(const QString& path, GameChange::Expect expect) {
    struct stat status {};
    if (::stat(SystemPath::encode(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    return expect == GameChange::Expect::AnyLength ||
           !editionRefusal(editionOfLength(status.st_size));
}

FileResult<GameHistory::MadeLock> storeLock(const QString& path, GameChange::Expect expect,
                                            GameChange::Store store) {
    if (store == GameChange::Store::Make && mayBeChanged(path, expect)) {
        return GameHistory::lockMaking(path);
    }
    FileResult<std::optional<HistoryDatabase>> held = GameHistory::lockFor(path);
    if (!held.ok()) {
        return held.error();
    }
    return GameHistory::MadeLock{std::move(held.value()), std::nullopt, {}};
}

}  // namespace

GameChange::GameChange(LockedFile file, std::optional<HistoryDatabase> store)
    : file_(std::move(file)), store_(std::move(store)) {}

FileResult<GameChange> GameChange::open(const QString& path, Expect expect, Store store) {
    FileResult<GameHistory::MadeLock> lock = storeLock(path, expect, store);
    if (!lock.ok()) {
        return lock.error();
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
    GameChange change(std::move(file.value()), std::move(lock.value().held));
    change.storeUnmade_ = std::move(lock.value().unmade);
    change.madeStore_ = lock.value().madeNow;
    if (store == Store::Make && !change.store_ && !change.storeUnmade_) {
        // Not there, or not a game file, when its status was looked at just before: another
        // program put it there as it was opened.
        change.storeUnmade_ = FileError{
            path, tr("the file was put in its place as it was opened; no history could be made "
                     "for it")};
    }
    change.findCutShort();
    return change;
}

void GameChange::findCutShort() {
    if (!store_) {
        return;
    }
    // A history that cannot be read stops the change when it is written, for this reason.
    const FileResult<GameHistory> history = GameHistory::read(path(), GameHistory::Depth::Quick);
    if (!history.ok()) {
        unreadHistory_ = history.error();
        return;
    }
    if (history.value().steps().isEmpty()) {
        return;
    }
    const Step& last = history.value().steps().last();
    if (std::optional<QByteArray> finished = finishedStep(last, file_.bytes())) {
        // Its ranges are written only when the step is sound, as for any way back.
        if (std::optional<StepFault> fault = faultOf(last)) {
            unreadHistory_ = stepDamage(path(), history.value().folder(), *fault);
            return;
        }
        finished_ = std::move(finished);
        finishes_ = last.number;
    }
}

FileResult<> GameChange::finishCutShort() {
    if (unreadHistory_) {
        return *unreadHistory_;
    }
    if (finished_) {
        if (auto done = file_.patchInPlace(*finished_); !done.ok()) {
            return FileError{
                done.error().path,
                tr("step %1 of its history had landed only in part, and finishing it failed: "
                   "%2; nothing of this change was written")
                    .arg(QString::number(finishes_), done.error().reason),
                done.error().replaced};
        }
        finished_.reset();
    }
    return {};
}

FileResult<> GameChange::write(const QByteArray& changed, const StepCause& cause) {
    if (changed == bytes()) {
        // Nothing of its own to write, but the file is made what it is told to hold.
        return finishes_ != 0 ? finishCutShort() : FileResult<>();
    }
    if (auto finished = finishCutShort(); !finished.ok()) {
        return finished;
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

FileResult<> GameChange::write(const QByteArray& changed, const StepCause& cause,
                               const GameHistory& history) {
    if (changed == bytes()) {
        // Nothing of its own to write, but the file is made what it is told to hold.
        return finishes_ != 0 ? finishCutShort() : FileResult<>();
    }
    if (auto finished = finishCutShort(); !finished.ok()) {
        return finished;
    }
    if (const FileResult<Step> recorded = history.recordNext(bytes(), changed, cause);
        !recorded.ok()) {
        return recorded.error();
    }
    return file_.replace(changed);
}
