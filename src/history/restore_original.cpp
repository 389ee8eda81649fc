/*
 * Puts a game file's kept original back as a step of its own in the history, so that the restore
 * is recorded like other changes. The history is read in full first, and its original must have
 * the length of a known edition. A missing game file is then recorded and written here under the
 * store's lock; one that is there goes through changeGame.
 */
#include "history/restore_original.h"

#include "gamefile/edition.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"
#include "history/change_game.h"
#include "history/game_history.h"

#include <QCoreApplication>

#include <sys/stat.h>

#include <cerrno>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("KeptOriginals", text);
}

// Errors other than ENOENT count as there, so a file that merely cannot be reached is not taken
// for gone and made again.
bool gameFileIsThere(const QString& gamePath) {
    struct stat status {};
    return ::stat(SystemPath::encode(gamePath).constData(), &status) == 0 || errno != ENOENT;
}

}  // namespace

FileResult<std::optional<QByteArray>> restoreKeptOriginal(const QString& gamePath,
                                                          const QString& cause,
                                                          const StepNamer& namer) {
    const FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Full);
    if (!history.ok()) {
        return history.error();
    }
    if (!history.value().original()) {
        return FileError{gamePath, tr("no original is kept for this file")};
    }
    const QByteArray& kept = history.value().originalBytes();
    if (editionOfLength(kept.size()) == Edition::Other) {
        return FileError{history.value().original()->copyPath,
                         tr("the kept copy is %1 bytes long, which is no edition of the game; it "
                            "is not put back")
                             .arg(kept.size())};
    }
    StepCause step{StepKind::Restore, cause, {}, {}, 0};
    if (!gameFileIsThere(gamePath)) {
        // The game file is gone: the original is made again at its path, recorded first, both
        // under the store's lock, as every change is.
        const FileResult<std::optional<HistoryDatabase>> lock = GameHistory::lockFor(gamePath);
        if (!lock.ok()) {
            return lock.error();
        }
        // The history was read before the lock was taken, so the store is checked once more here.
        if (!lock.value()) {
            return FileError{gamePath, tr("no original is kept for this file")};
        }
        if (namer) {
            // With no file to start from, the step runs from empty bytes to the whole original.
            step.changes = namer(QByteArray(), kept);
        }
        if (auto recorded = GameHistory::recordLocked(gamePath, QByteArray(), kept, step);
            !recorded.ok()) {
            return recorded.error();
        }
        if (auto written = replaceWholeFile(gamePath, kept); !written.ok()) {
            return written.error();
        }
        // Success without a value: there were no earlier bytes to hand back.
        return std::optional<QByteArray>();
    }
    ChangeWay way;
    way.expect = GameChange::Expect::AnyLength;
    // The plan ignores the present bytes and gives the original whole. It holds kept by reference,
    // which stays valid because history lives until this function returns.
    way.plan = [&kept](const QByteArray&, bool) { return ChangePlan{kept}; };
    way.cause = step;
    way.namer = namer;
    const FileResult<ChangeDone> done = changeGame(gamePath, way);
    if (!done.ok()) {
        return done.error();
    }
    if (done.value().failedWrite) {
        return *done.value().failedWrite;
    }
    // The store could not be read again under the lock: nothing was written.
    if (done.value().notKept && !done.value().written) {
        return *done.value().notKept;
    }
    // The bytes the restore replaced, for the caller.
    return std::optional<QByteArray>(done.value().from);
}
