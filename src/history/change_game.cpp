#include "history/change_game.h"

#include "history/game_history.h"
#include "history/kept_original.h"
#include "history/store_layout.h"

namespace {

// The file's original kept, and the history the change's step follows.
struct Kept {
    std::optional<GameHistory> history;  // read under the store's lock, when the change holds it
    bool now = false;
    KeptOriginals::Keeping keeping;
    std::optional<FileError> failure;  // FileError::damaged: a damaged store, which stops it
};

// Keeps the file as read as its original, unless one is kept already.
Kept keepOriginal(const GameChange& file) {
    Kept kept;
    if (!file.holdsStore()) {
        // No store could be made for the file (GameChange::Store::Make), so nothing can be kept.
        kept.failure = KeptOriginals::notKept(file.path(), *file.storeUnmade());
        return kept;
    }
    FileResult<GameHistory> history = GameHistory::read(file.path(), GameHistory::Depth::Quick);
    if (history.ok() && !history.value().original()) {
        if (const FileResult<KeptOriginals::Keeping> made =
                KeptOriginals::keepSeenUnderLock(StoreLayout::keyPath(file.path()), file.bytes());
            !made.ok()) {
            kept.failure = KeptOriginals::notKept(file.path(), made.error());
        } else {
            // Read again once, after the first keep: the step now has an original to follow (and,
            // for bytes another history left, the steps it goes on from).
            kept.now = made.value().now;
            kept.keeping = made.value();
            history = GameHistory::read(file.path(), GameHistory::Depth::Quick);
        }
    }
    if (!history.ok()) {
        kept.failure = history.error();
    } else {
        kept.history = std::move(history.value());
    }
    return kept;
}

// The change; madeStore: the folders an opening of it made for the file's store.
FileResult<ChangeDone> changeOnce(const QString& gamePath, const ChangeWay& way,
                                  QStringList& madeStore) {
    ChangeDone done;
    // The file as it was when a question was answered yes: a yes holds for those bytes alone.
    std::optional<QByteArray> allowedFrom;
    std::optional<QByteArray> withoutCopyFrom;
    for (;;) {
        enum class Question { WriteOver, WithoutCopy } question = Question::WriteOver;
        {
            FileResult<GameChange> opened = GameChange::open(
                gamePath, way.expect,
                way.dryRun ? GameChange::Store::Existing : GameChange::Store::Make);
            if (!opened.ok()) {
                return opened.error();
            }
            GameChange& file = opened.value();
            madeStore += file.madeStore();
            const bool asked = allowedFrom || withoutCopyFrom;
            if (asked && (allowedFrom.value_or(file.bytes()) != file.bytes() ||
                          withoutCopyFrom.value_or(file.bytes()) != file.bytes())) {
                done.planAgain = true;
                allowedFrom.reset();
                withoutCopyFrom.reset();
            }
            done.from = file.bytes();
            const ChangePlan plan = way.plan(done.from, allowedFrom.has_value());
            done.to = plan.bytes;
            if (plan.stop) {
                done.stopped = true;
                return done;
            }
            if (plan.writesOver && !allowedFrom) {
                if (!way.writeOver) {
                    done.declined = true;
                    return done;
                }
            } else {
                // A step that landed in part is finished even by a change that adds nothing.
                if (way.dryRun || (done.to == done.from && file.finishes() == 0)) {
                    return done;
                }
                const Kept kept = keepOriginal(file);
                done.keptNow = kept.now;
                done.keeping = kept.keeping;
                done.notKept = kept.failure;
                if (done.notKept && done.notKept->damaged) {
                    return done;
                }
                if (!done.notKept || way.keep == KeepPolicy::GoOn ||
                    (way.keep == KeepPolicy::Ask && withoutCopyFrom)) {
                    StepCause cause = way.cause;
                    if (way.namer) {
                        cause.changes = way.namer(done.from, done.to);
                    }
                    const FileResult<> written = kept.history
                                                     ? file.write(done.to, cause, *kept.history)
                                                     : file.write(done.to, cause);
                    if (!written.ok()) {
                        done.failedWrite = written.error();
                    }
                    done.written = !done.failedWrite || done.failedWrite->replaced;
                    return done;
                }
                if (way.keep == KeepPolicy::Required || !way.goOnWithoutCopy) {
                    return done;
                }
                question = Question::WithoutCopy;
            }
        }
        // The locks are let go: the question may stay open as long as its person likes.
        const bool yes =
            question == Question::WriteOver ? way.writeOver() : way.goOnWithoutCopy(*done.notKept);
        if (!yes) {
            done.declined = true;
            return done;
        }
        (question == Question::WriteOver ? allowedFrom : withoutCopyFrom) = done.from;
    }
}

}  // namespace

FileResult<ChangeDone> changeGame(const QString& gamePath, const ChangeWay& way) {
    QStringList madeStore;
    FileResult<ChangeDone> done = changeOnce(gamePath, way, madeStore);
    if (!madeStore.isEmpty() && !(done.ok() && (done.value().keptNow || done.value().written))) {
        GameHistory::dropUnused(gamePath, madeStore);
    }
    return done;
}
