#include "history/kept_original.h"

#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"
#include "history/change_game.h"
#include "history/game_history.h"
#include "history/history_rows.h"
#include "history/shared_copies.h"
#include "history/store_files.h"
#include "history/store_layout.h"
#include "history/vouched_original.h"

#include <QCoreApplication>
#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace KeptOriginals {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("KeptOriginals", text);
}

}  // namespace

FileError notKept(const QString& path, const FileError& error) {
    if (error.damaged) {
        return error;
    }
    // The path at fault names the folder already when it lies in it.
    const QString store = folder();
    if (error.path == store || error.path.startsWith(store + u'/')) {
        return FileError{path,
                         tr("no copy of the original could be kept: %1").arg(error.describe())};
    }
    return FileError{path, tr("no copy of the original could be kept in %1: %2")
                               .arg(QDir::toNativeSeparators(store), error.describe())};
}

namespace {

// The user's data folder as the base-directory rules give it: XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share. A relative one is ignored, as those rules say, so the
// store never lands in whatever folder the program was started from.
QString dataHome() {
    const QByteArray set = qgetenv("XDG_DATA_HOME");
    if (set.startsWith('/')) {
        return SystemPath::decode(set);
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
}

bool gameFileIsThere(const QString& gamePath) {
    struct stat status {};
    return ::stat(SystemPath::encode(gamePath).constData(), &status) == 0 || errno != ENOENT;
}

}  // namespace

QString folder() {
    // Both programs keep their copies in one place, whatever each calls itself.
    return dataHome() + QStringLiteral("/korvane/originals");
}

QString keyPath(const QString& gamePath) {
    // Resolved from the path's own bytes: Qt's canonical path would turn the bytes of a folder
    // name that is no UTF-8 into one look-alike character, and give two such folders one key.
    const QString resolved = resolvedPath(gamePath);
    return resolved.startsWith(u'/') ? resolved
                                     : QDir::cleanPath(QDir::currentPath() + u'/' + resolved);
}

std::optional<KeptOriginal> find(const QString& gamePath) {
    const FileResult<GameHistory> history = GameHistory::read(gamePath, GameHistory::Depth::Quick);
    return history.ok() ? history.value().original() : std::nullopt;
}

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

namespace {

// Records the original in its game file's database, held, making its tables first.
FileResult<> recordOriginal(HistoryDatabase& database, const KeptOriginal& original) {
    if (auto begun = database.exec("BEGIN IMMEDIATE"); !begun.ok()) {
        return begun.error();
    }
    FileResult<int> schema = HistoryRows::schemaOf(database);
    FileResult<> recorded = schema.ok() ? FileResult<>() : FileResult<>(schema.error());
    if (recorded.ok() && schema.value() == 0) {
        recorded = HistoryRows::makeSchema(database);
    } else if (recorded.ok() && schema.value() == 1) {
        recorded = HistoryRows::migrateFromOne(database);
    }
    if (recorded.ok()) {
        recorded =
            HistoryRows::keepOriginal(database, {SystemPath::encode(original.gamePath),
                                                 original.keptAt, original.size, original.xxh128});
    }
    if (recorded.ok()) {
        recorded = database.exec("COMMIT");
    }
    if (!recorded.ok()) {
        (void)database.exec("ROLLBACK");
    }
    return recorded;
}

// The held connection of the store for key: this process's own, or one opened now into own.
FileResult<HistoryDatabase*> heldDatabase(const QString& key, std::optional<HistoryDatabase>& own) {
    if (HistoryDatabase* held = HistoryDatabase::heldFor(key)) {
        return held;
    }
    FileResult<std::optional<HistoryDatabase>> opened =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::Yes);
    if (!opened.ok()) {
        return opened.error();
    }
    own = std::move(opened.value());
    return &*own;
}

// A copy of the earlier form, in the game's folder, without its record: a keep of these very
// bytes cut short before its record was made; any other copy lost its record, and is never
// written over.
FileResult<bool> ownCopyWithoutRecord(const QString& key, const QByteArray& bytes) {
    const QString copyPath = StoreLayout::copyOf(key);
    const FileResult<std::optional<QByteArray>> standing =
        StoreFiles::read(copyPath, kLargestGameFile);
    if (!standing.ok()) {
        return standing.error();
    }
    if (standing.value() && *standing.value() != bytes) {
        return FileError{
            StoreLayout::databaseOf(key),
            tr("the record that describes the kept original %1 is missing; "
               "'korvane-cli history %2 --repair' keeps it aside and starts a new "
               "history from the file as it is now")
                .arg(QDir::toNativeSeparators(copyPath), QDir::toNativeSeparators(key)),
            false, true};
    }
    return standing.value().has_value();
}

}  // namespace

FileResult<> keepUnderLock(const QString& key, const QByteArray& bytes) {
    if (auto made = StoreFiles::makeFolder(StoreLayout::folderOf(key)); !made.ok()) {
        return made.error();
    }
    const FileResult<bool> own = ownCopyWithoutRecord(key, bytes);
    if (!own.ok()) {
        return own.error();
    }
    std::optional<HistoryDatabase> opened;
    const FileResult<HistoryDatabase*> database = heldDatabase(key, opened);
    if (!database.ok()) {
        return database.error();
    }
    const FileResult<SharedCopies::Lock> lock = SharedCopies::Lock::take();
    if (!lock.ok()) {
        return lock.error();
    }
    const QByteArray checksum = fileMarkOf(bytes).checksum;
    const KeptOriginal original{key, StoreLayout::sharedCopyOf(checksum).value_or(QString()),
                                QDateTime::currentDateTimeUtc(), bytes.size(), checksum};
    // The copy first: a record without its copy would claim an original that is not there. Then
    // the note beside the history, which outlives a damaged database, then the record.
    const FileResult<bool> made = SharedCopies::ensure(bytes);
    if (!made.ok()) {
        return made.error();
    }
    FileResult<> recorded = VouchedOriginal::writeNote(key, original);
    if (recorded.ok()) {
        recorded = recordOriginal(*database.value(), original);
    }
    if (!recorded.ok()) {
        if (made.value()) {
            SharedCopies::unmake(checksum);
        }
        return recorded.error();
    }
    if (own.value()) {
        ::unlink(SystemPath::encode(StoreLayout::copyOf(key)).constData());
    }
    return {};
}

FileResult<Keeping> keepSeenUnderLock(const QString& key, const QByteArray& bytes) {
    const FileResult<std::optional<Sighting>> seen = KnownCopies::find(key, bytes);
    if (!seen.ok()) {
        return seen.error();
    }
    if (!seen.value()) {
        if (auto kept = keepUnderLock(key, bytes); !kept.ok()) {
            return kept.error();
        }
        return Keeping{true, std::nullopt};
    }
    if (auto made = StoreFiles::makeFolder(StoreLayout::folderOf(key)); !made.ok()) {
        return made.error();
    }
    std::optional<HistoryDatabase> opened;
    const FileResult<HistoryDatabase*> database = heldDatabase(key, opened);
    if (!database.ok()) {
        return database.error();
    }
    if (auto carried = KnownCopies::carry(*database.value(), *seen.value(), bytes); !carried.ok()) {
        return carried.error();
    }
    return Keeping{true, seen.value()};
}

void shareUnderLock(HistoryDatabase& database) {
    const QString& key = database.key();
    const FileResult<int> schema = HistoryRows::schemaOf(database);
    if (!schema.ok() || (schema.value() != 1 && schema.value() != 2)) {
        return;
    }
    const QString ownPath = StoreLayout::copyOf(key);
    const FileResult<std::optional<qint64>> ownSize = StoreFiles::size(ownPath);
    if (!ownSize.ok() || !ownSize.value()) {
        return;
    }
    const FileResult<std::optional<HistoryRows::Original>> record = HistoryRows::original(database);
    if (!record.ok() || !record.value() || record.value()->key != SystemPath::encode(key)) {
        return;
    }
    const FileMark kept{record.value()->size, record.value()->xxh128};
    const FileResult<std::optional<QByteArray>> own = StoreFiles::read(ownPath, kLargestGameFile);
    if (!own.ok() || !own.value() || fileMarkOf(*own.value()) != kept) {
        return;
    }
    const FileResult<SharedCopies::Lock> lock = SharedCopies::Lock::take();
    if (!lock.ok()) {
        return;
    }
    // The shared copy made (or found) first and durable, then the record that names it there,
    // then the own copy goes: a kill at any point leaves a copy the record names.
    if (const FileResult<bool> made = SharedCopies::ensure(*own.value()); !made.ok()) {
        return;
    }
    if (schema.value() == 1) {
        if (auto begun = database.exec("BEGIN IMMEDIATE"); !begun.ok()) {
            return;
        }
        FileResult<> migrated = HistoryRows::migrateFromOne(database);
        if (migrated.ok()) {
            migrated = database.exec("COMMIT");
        }
        if (!migrated.ok()) {
            (void)database.exec("ROLLBACK");
            return;
        }
    }
    ::unlink(SystemPath::encode(ownPath).constData());
}

FileResult<Keeping> keep(const QString& gamePath, const QByteArray& bytes) {
    const QString key = keyPath(gamePath);
    // Read once before the lock, which also carries over a store of the earlier layout.
    if (auto before = GameHistory::read(gamePath, GameHistory::Depth::Quick); !before.ok()) {
        return before.error();
    } else if (before.value().original()) {
        return Keeping{};
    }
    FileResult<std::optional<HistoryDatabase>> lock =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::Yes);
    if (!lock.ok()) {
        return notKept(gamePath, lock.error());
    }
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

FileResult<Keeping> keepFile(const QString& gamePath) {
    if (find(gamePath)) {
        return Keeping{};
    }
    const FileResult<GameHistory::MadeLock> store = GameHistory::lockMaking(gamePath);
    if (!store.ok()) {
        return notKept(gamePath, store.error());
    }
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
    FileResult<LockedFile> file =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return notKept(gamePath, file.error());
    }
    FileResult<Keeping> kept = keepSeenUnderLock(keyPath(gamePath), file.value().bytes());
    if (!kept.ok()) {
        return notKept(gamePath, kept.error());
    }
    return kept;
}

bool holds(const KeptOriginal& original, const QByteArray& bytes) {
    return bytes.size() == original.size && fileMarkOf(bytes).checksum == original.xxh128;
}

FileResult<QByteArray> read(const KeptOriginal& original) {
    const FileResult<std::optional<QByteArray>> bytes =
        StoreFiles::read(original.copyPath, kLargestGameFile);
    if (!bytes.ok() || !bytes.value()) {
        return FileError{original.copyPath,
                         tr("the kept copy cannot be read: %1")
                             .arg(bytes.ok() ? systemReason(ENOENT) : bytes.error().reason)};
    }
    if (!holds(original, *bytes.value())) {
        return FileError{original.copyPath,
                         tr("the kept copy is damaged: it is no longer the file Korvane kept"),
                         false, true};
    }
    return *bytes.value();
}

FileResult<std::optional<QByteArray>> restore(const QString& gamePath, const QString& cause,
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
        if (!lock.value()) {
            return FileError{gamePath, tr("no original is kept for this file")};
        }
        if (namer) {
            step.changes = namer(QByteArray(), kept);
        }
        if (auto recorded = GameHistory::recordLocked(gamePath, QByteArray(), kept, step);
            !recorded.ok()) {
            return recorded.error();
        }
        if (auto written = replaceWholeFile(gamePath, kept); !written.ok()) {
            return written.error();
        }
        return std::optional<QByteArray>();
    }
    ChangeWay way;
    way.expect = GameChange::Expect::AnyLength;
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
    return std::optional<QByteArray>(done.value().from);
}

FileResult<> forget(const KeptOriginal& original) {
    return GameHistory::forget(original.gamePath);
}

}  // namespace KeptOriginals
