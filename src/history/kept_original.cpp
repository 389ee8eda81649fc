#include "history/kept_original.h"

#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"
#include "history/change_game.h"
#include "history/game_history.h"
#include "history/history_rows.h"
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

}  // namespace

FileResult<> keepUnderLock(const QString& key, const QByteArray& bytes) {
    if (auto made = StoreFiles::makeFolder(StoreLayout::folderOf(key)); !made.ok()) {
        return made.error();
    }
    // A copy already there without its record: a keep of these very bytes cut short before its
    // record was made; any other copy lost its record, and is never written over.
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
    std::optional<HistoryDatabase> own;
    HistoryDatabase* database = HistoryDatabase::heldFor(key);
    if (!database) {
        FileResult<std::optional<HistoryDatabase>> opened =
            HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::Yes);
        if (!opened.ok()) {
            return opened.error();
        }
        own = std::move(opened.value());
        database = &*own;
    }
    const KeptOriginal original{key, copyPath, QDateTime::currentDateTimeUtc(), bytes.size(),
                                fileMarkOf(bytes).checksum};
    // The copy first: a record without its copy would claim an original that is not there.
    if (auto copied = StoreFiles::write(copyPath, bytes); !copied.ok()) {
        // A copy in place whose folder could not be synced would stand without its record.
        if (copied.error().replaced) {
            ::unlink(SystemPath::encode(copyPath).constData());
        }
        return copied.error();
    }
    FileResult<> recorded = VouchedOriginal::writeNote(key, original);
    if (recorded.ok()) {
        recorded = recordOriginal(*database, original);
    }
    if (!recorded.ok()) {
        ::unlink(SystemPath::encode(copyPath).constData());
        return recorded.error();
    }
    return {};
}

FileResult<bool> keep(const QString& gamePath, const QByteArray& bytes) {
    const QString key = keyPath(gamePath);
    // Read once before the lock, which also carries over a store of the earlier layout.
    if (auto before = GameHistory::read(gamePath, GameHistory::Depth::Quick); !before.ok()) {
        return before.error();
    } else if (before.value().original()) {
        return false;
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
        return false;
    }
    if (auto kept = keepUnderLock(key, bytes); !kept.ok()) {
        return notKept(gamePath, kept.error());
    }
    return true;
}

FileResult<bool> keepFile(const QString& gamePath) {
    if (find(gamePath)) {
        return false;
    }
    FileResult<LockedFile> file =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Read);
    if (!file.ok()) {
        return notKept(gamePath, file.error());
    }
    return keep(gamePath, file.value().bytes());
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
        // The game file is gone: the original is made again at its path, recorded first.
        if (namer) {
            step.changes = namer(QByteArray(), kept);
        }
        if (auto recorded = GameHistory::record(gamePath, QByteArray(), kept, step);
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
    return std::optional<QByteArray>(done.value().from);
}

FileResult<> forget(const KeptOriginal& original) {
    return GameHistory::forget(original.gamePath);
}

}  // namespace KeptOriginals
