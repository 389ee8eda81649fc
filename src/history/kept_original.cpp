/*
 * Keeps a game file's first seen bytes as its original, once per file, and words the outcome for
 * the user. keep (given the bytes) and keepFile (which reads them) share one path: look for an
 * original, take the store's lock, look again, then call keepSeenUnderLock. That asks KnownCopies
 * whether the bytes are known from another history, and either keeps them as new or carries that
 * history over. A default Keeping means an original was already there and nothing was done.
 */
#include "history/kept_original.h"

#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "history/game_history.h"
#include "history/history_rows.h"
#include "history/kept_store.h"
#include "history/store_files.h"
#include "history/store_layout.h"
#include "history/vouched_original.h"

#include <QCoreApplication>
#include <QDir>

namespace KeptOriginals {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("KeptOriginals", text);
}

}  // namespace

// Turns a failure into one that names the game file and says no original was kept. Damage passes
// through unchanged, so its message still names what is damaged.
FileError notKept(const QString& path, const FileError& error) {
    if (error.damaged) {
        return error;
    }
    // The path at fault names the folder already when it lies in it.
    const QString store = StoreLayout::folder();
    // The slash keeps a sibling folder whose name merely begins with the store's from counting as
    // inside it.
    if (error.path == store || error.path.startsWith(store + u'/')) {
        return FileError{path,
                         tr("no copy of the original could be kept: %1").arg(error.describe())};
    }
    return FileError{path, tr("no copy of the original could be kept in %1: %2")
                               .arg(QDir::toNativeSeparators(store), error.describe())};
}

// A history that cannot be read gives nullopt, just as one without an original does; a caller that
// must tell them apart has to read the history itself.
std::optional<KeptOriginal> find(const QString& gamePath) {
    const FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Quick);
    return history.ok() ? history.value().original() : std::nullopt;
}

// Without a sighting the file is new to Korvane. Otherwise the sentence names the file it matches
// and the step whose result it equals, step 0 being the original, and then says whether that other
// file is gone.
QString keptSentence(const QString& gamePath, const Keeping& keeping) {
    const QString game = QDir::toNativeSeparators(gamePath);
    if (!keeping.seen) {
        return tr("%1 is kept as it is now: Korvane has not seen this file before.").arg(game);
    }
    const QString from = QDir::toNativeSeparators(keeping.seen->gamePath);
    const QString copy =
        keeping.seen->step == 0
            ? tr("%1 is a copy of %2 as its original").arg(game, from)
            : tr("%1 is a copy of %2 as after step %3").arg(game, from).arg(keeping.seen->step);
    return keeping.seen->moved ? tr("%1; %2 is gone, and its history goes on here.").arg(copy, from)
                               : tr("%1; its history goes on from there.").arg(copy);
}

// The caller must hold the store's lock for key, which is a path from StoreLayout::keyPath, and
// must have seen under that lock that no original is kept. Errors come back unworded; keep and
// keepFile pass them through notKept.
FileResult<Keeping> keepSeenUnderLock(const QString& key, const QByteArray& bytes) {
    const FileResult<std::optional<Sighting>> seen = KnownCopies::find(key, bytes);
    if (!seen.ok()) {
        return seen.error();
    }
    if (!seen.value()) {
        if (auto kept = KeptStore::keepUnderLock(key, bytes); !kept.ok()) {
            return kept.error();
        }
        return Keeping{true, std::nullopt};
    }
    // The history's database lies in this folder, so the folder has to exist before the database
    // is asked for.
    if (auto made = StoreFiles::makeFolder(StoreLayout::folderOf(key)); !made.ok()) {
        return made.error();
    }
    std::optional<HistoryDatabase> opened;
    const FileResult<HistoryDatabase*> database = KeptStore::heldDatabase(key, opened);
    if (!database.ok()) {
        return database.error();
    }
    if (auto carried = KnownCopies::carry(*database.value(), *seen.value(), bytes); !carried.ok()) {
        return carried.error();
    }
    // The note that vouches for the shared copy when this history's database is damaged, as a
    // keep of unseen bytes writes it. The history is carried already: a note that cannot be
    // written leaves the database's record alone to vouch, and the keep stands.
    const FileResult<std::optional<HistoryRows::Original>> record =
        HistoryRows::original(*database.value());
    if (record.ok() && record.value()) {
        const HistoryRows::Original& kept = *record.value();
        const KeptOriginal original{key, StoreLayout::sharedCopyOf(kept.xxh128).value_or(QString()),
                                    kept.keptAt, kept.size, kept.xxh128};
        (void)VouchedOriginal::writeNote(key, original);
    }
    return Keeping{true, seen.value()};
}

FileResult<Keeping> keep(const QString& gamePath, const QByteArray& bytes) {
    const QString key = StoreLayout::keyPath(gamePath);
    // Read once before the lock, which also carries over a store of the earlier layout.
    if (auto before = GameHistory::read(gamePath, GameHistory::Depth::Quick); !before.ok()) {
        // A history that cannot be read stops the keep with its own error, before anything is
        // created for this file.
        return before.error();
    } else if (before.value().original()) {
        return Keeping{};
    }
    // lock is not used again after its check, but it must live until the function returns: it
    // holds the store for the second look and for the keep itself.
    FileResult<std::optional<HistoryDatabase>> lock =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::Yes);
    if (!lock.ok()) {
        return notKept(gamePath, lock.error());
    }
    // Another Korvane may have kept an original between the first look and the lock, so only this
    // answer counts; without it a later state of the file could be kept over the first.
    const FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Quick);
    if (!history.ok()) {
        return history.error();
    }
    if (history.value().original()) {
        return Keeping{};
    }
    FileResult<Keeping> kept = keepSeenUnderLock(key, bytes);
    if (!kept.ok()) {
        return notKept(gamePath, kept.error());
    }
    return kept;
}

// Like keep, for a caller without the bytes. They are read only after the store's lock is taken,
// so what is kept is the file as it stands once no other writer holds the store.
FileResult<Keeping> keepFile(const QString& gamePath) {
    // A quick way out without a lock. Since find hides errors, an unreadable history goes on from
    // here and is reported by the read under the lock.
    if (find(gamePath)) {
        return Keeping{};
    }
    const FileResult<GameHistory::MadeLock> store = GameHistory::lockMaking(gamePath);
    if (!store.ok()) {
        return notKept(gamePath, store.error());
    }
    // The call can succeed without a lock when the store could not be made; unmade then holds the
    // reason. InPlaceStep::begin goes on without a history in that case, while here it is a
    // failure.
    if (!store.value().held) {
        return notKept(gamePath, *store.value().unmade);
    }
    const FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Quick);
    if (!history.ok()) {
        return history.error();
    }
    if (history.value().original()) {
        return Keeping{};
    }
    // The file's lock comes after the store's, the same order as in InPlaceStep::begin; taking
    // them the other way round could leave two processes waiting on each other.
    FileResult<LockedFile> file =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return notKept(gamePath, file.error());
    }
    FileResult<Keeping> kept =
        keepSeenUnderLock(StoreLayout::keyPath(gamePath), file.value().bytes());
    if (!kept.ok()) {
        return notKept(gamePath, kept.error());
    }
    return kept;
}

}  // namespace KeptOriginals
