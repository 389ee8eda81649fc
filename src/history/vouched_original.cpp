/*
 * Gathers up to two records of a kept original, one from the JSON note and one from the database,
 * and hands out the copy's bytes only when each record gathered fits them. Both sources are
 * brought to one Record form, so find can check them in a single loop without knowing where each
 * came from. putBack then writes the bytes find returned and does not read the copy again, so what
 * was checked is what lands in the game file.
 */
#include "history/vouched_original.h"

#include "gamefile/edition.h"
#include "gamefile/locked_file.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"
#include "history/history_rows.h"
#include "history/history_step.h"
#include "history/sqlite_statement.h"
#include "history/store_files.h"
#include "history/store_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

namespace VouchedOriginal {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("VouchedOriginal", text);
}

constexpr qint64 kLargestNote = 64 * 1024;

struct Record {
    QByteArray key;  // the game file's path, as its bytes
    QDateTime keptAt;
    // Stays -1 when no size could be read, which no real copy's size equals, so such a record
    // fails in find.
    qint64 size = -1;
    QByteArray xxh128;
};

// Only a note that cannot be read or parsed counts as absent. One that parses but lacks fields
// still gives a record, with an empty key or a size of -1, and that record makes find refuse the
// copy instead of being passed over.
std::optional<Record> noteRecordIn(const QString& folder) {
    const FileResult<std::optional<QByteArray>> note =
        StoreFiles::read(StoreLayout::recordIn(folder), kLargestNote);
    if (!note.ok() || !note.value()) {
        return std::nullopt;
    }
    QJsonParseError parsed{};
    const QJsonObject fields = QJsonDocument::fromJson(*note.value(), &parsed).object();
    if (parsed.error != QJsonParseError::NoError) {
        return std::nullopt;
    }
    Record record{
        QByteArray::fromHex(fields.value(QStringLiteral("key")).toString().toLatin1()),
        QDateTime::fromString(fields.value(QStringLiteral("kept")).toString(), Qt::ISODateWithMs),
        fields.value(QStringLiteral("size")).toInteger(-1),
        fields.value(QStringLiteral("xxh128")).toString().toLatin1()};
    return record;
}

std::optional<Record> noteRecord(const QString& key) {
    return noteRecordIn(StoreLayout::folderOf(key));
}

// The database's record of the original, read without writing anything: a database that needs a
// journal rolled back, or is too damaged to give its record, gives none.
std::optional<Record> databaseRecord(const QString& key, HistoryDatabase* held) {
    // With held given, the caller's open database answers and the file is not opened a second
    // time.
    if (held) {
        const FileResult<std::optional<HistoryRows::Original>> kept = HistoryRows::original(*held);
        if (!kept.ok() || !kept.value()) {
            return std::nullopt;
        }
        return Record{kept.value()->key, kept.value()->keptAt, kept.value()->size,
                      kept.value()->xxh128};
    }
    const QString path = StoreLayout::databaseOf(key);
    struct stat status {};
    // Only a regular file is opened: a pipe planted there would hang the opening.
    if (::lstat(SystemPath::encode(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    sqlite3* database = nullptr;
    const int opened = sqlite3_open_v2(
        SystemPath::encode(path).constData(), &database,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE, nullptr);
    std::optional<Record> record;
    if (opened == SQLITE_OK) {
        // The file may be damaged, so its contents get little say: defensive mode bars SQL that
        // could corrupt the database, and an untrusted schema cannot call functions with side
        // effects from its views or triggers.
        sqlite3_db_config(database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        SqliteStatement row(database,
                            "SELECT game_key, kept_at, size, xxh128 FROM meta WHERE id = 1");
        if (row.step() == SQLITE_ROW) {
            record = Record{row.blob(0), QDateTime::fromMSecsSinceEpoch(row.integer(1), Qt::UTC),
                            row.integer(2), row.text(3).toLatin1()};
        }
    }
    // SQLite can hand back a handle even when opening failed, so it is closed on both paths; a
    // null one is ignored. The statement's scope has ended by now.
    sqlite3_close_v2(database);
    return record;
}

}  // namespace

// The time is written in UTC with milliseconds and the path as hex of its bytes, the forms
// noteRecordIn reads back.
FileResult<> writeNote(const QString& key, const KeptOriginal& original) {
    const QJsonObject note{
        {QStringLiteral("key"), QString::fromLatin1(SystemPath::encode(key).toHex())},
        {QStringLiteral("kept"), original.keptAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("size"), original.size},
        {QStringLiteral("xxh128"), QString::fromLatin1(original.xxh128)}};
    return StoreFiles::write(StoreLayout::recordOf(key),
                             QJsonDocument(note).toJson(QJsonDocument::Compact) + '\n');
}

// Compares the checksum alone: neither the note's path and size nor the presence of the copy is
// looked at.
bool noteNames(const QString& folder, const QByteArray& checksum) {
    const std::optional<Record> note = noteRecordIn(folder);
    return note && note->xxh128 == checksum;
}

std::optional<Vouched> find(const QString& gamePath, HistoryDatabase* held) {
    const QString key = StoreLayout::keyPath(gamePath);
    QList<Record> records;
    // The note comes first, so it is records.first() whenever it is readable, and its checksum
    // picks the shared copy to try.
    for (const std::optional<Record>& each : {noteRecord(key), databaseRecord(key, held)}) {
        if (each) {
            records.append(*each);
        }
    }
    if (records.isEmpty()) {
        return std::nullopt;
    }
    // The copy shared by its checksum, or one of the earlier form in the game's own folder.
    QString copyPath = StoreLayout::sharedCopyOf(records.first().xxh128).value_or(QString());
    // A checksum that gives no path is treated like a missing copy, so both go on to the game's
    // own folder. A failed read does not: it ends the search below.
    FileResult<std::optional<QByteArray>> copy =
        copyPath.isEmpty() ? FileResult<std::optional<QByteArray>>(std::nullopt)
                           : StoreFiles::read(copyPath, kLargestGameFile);
    if (copy.ok() && !copy.value()) {
        copyPath = StoreLayout::copyOf(key);
        copy = StoreFiles::read(copyPath, kLargestGameFile);
    }
    if (!copy.ok() || !copy.value()) {
        return std::nullopt;
    }
    const FileMark mark = fileMarkOf(*copy.value());
    // Each record is held against the copy's real bytes, so two records that pass also agree with
    // each other. If the note says 100 bytes, the database 200 and the copy has 100, the
    // database's record refuses it. The kept times are not compared.
    for (const Record& record : records) {
        if (record.key != SystemPath::encode(key) || record.size != mark.size ||
            record.xxh128 != mark.checksum) {
            return std::nullopt;
        }
    }
    const Record& first = records.first();
    return Vouched{{key, copyPath, first.keptAt, first.size, first.xxh128}, *copy.value()};
}

FileResult<std::optional<QByteArray>> putBack(const Vouched& vouched, const QString& gamePath) {
    if (editionOfLength(vouched.bytes.size()) == Edition::Other) {
        return FileError{vouched.original.copyPath,
                         tr("the kept copy is %1 bytes long, which is no edition of the game; it "
                            "is not put back")
                             .arg(vouched.bytes.size())};
    }
    struct stat status {};
    // Only ENOENT means the file is gone. Any other failure, such as a folder that may not be
    // searched, goes on to the open below, which reports its own error.
    if (::stat(SystemPath::encode(gamePath).constData(), &status) != 0 && errno == ENOENT) {
        if (auto written = replaceWholeFile(gamePath, vouched.bytes); !written.ok()) {
            return written.error();
        }
        return std::optional<QByteArray>();
    }
    FileResult<LockedFile> file =
        LockedFile::open(gamePath, kLargestGameFile, LockedFile::Access::Replace);
    if (!file.ok()) {
        return file.error();
    }
    removeLeftTemporaries(gamePath);
    // Taken before the replace, since the caller gets these bytes back. When they equal the
    // original already, nothing is written and the call still succeeds.
    const QByteArray before = file.value().bytes();
    if (before != vouched.bytes) {
        if (auto written = file.value().replace(vouched.bytes); !written.ok()) {
            return written.error();
        }
    }
    return std::optional<QByteArray>(before);
}

}  // namespace VouchedOriginal
