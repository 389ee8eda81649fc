#include "history/kept_store.h"

#include "gamefile/edition.h"
#include "gamefile/system_path.h"
#include "history/history_rows.h"
#include "history/shared_copies.h"
#include "history/store_files.h"
#include "history/store_layout.h"
#include "history/vouched_original.h"

#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

namespace KeptStore {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("KeptOriginals", text);
}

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

}  // namespace KeptStore
