/*
 * Moves a game file's history out of the older layout, a JSON note on the kept original plus files
 * of steps, into the history database. ifFound() looks for the note and gets hold of the database;
 * carry() then reads and checks all the old files, writes them in one transaction and moves them
 * into a folder of their own. If the database already has its schema, only the move is left to do.
 * Damage found in the old files stops the work before anything is written to the database.
 */
#include "history/carry_over.h"

#include "gamefile/system_path.h"
#include "history/history_database.h"
#include "history/history_rows.h"
#include "history/kept_store.h"
#include "history/step_record.h"
#include "history/store_files.h"
#include "history/store_layout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <dirent.h>

#include <cerrno>
#include <map>

namespace CarryOver {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("CarryOver", text);
}

constexpr qint64 kLargestNote = 64 * 1024;
// A step holds the old and new bytes of what it changed, as hex: a restore over a swapped copy
// changes the whole file.
constexpr qint64 kLargestStepFile = 64LL * 1024 * 1024;

// For contents that cannot be used. The last flag sets these errors apart from the system's own
// failures, which are made without it.
FileError damage(const QString& path, const QString& what) {
    return FileError{path, what, false, true};
}

// The step files of the folder, by their first step.
FileResult<std::map<int, QString>> stepFilesIn(const QString& folder) {
    // readdir gives names in no useful order; the map sorts them by first step, which stepsIn()
    // relies on to find gaps.
    std::map<int, QString> files;
    DIR* directory = ::opendir(SystemPath::encode(folder).constData());
    if (!directory) {
        return FileError{folder, systemReason(errno)};
    }
    while (const dirent* entry = ::readdir(directory)) {
        const QString name = SystemPath::decode(entry->d_name);
        // A result of 0 means the name is not that of a step file, so the note and other entries
        // are passed over.
        if (const int first = StoreLayout::firstStepOfName(name)) {
            files.emplace(first, folder + u'/' + name);
        }
    }
    ::closedir(directory);
    return files;
}

FileResult<HistoryRows::Original> originalOf(const QString& key) {
    const QString notePath = StoreLayout::noteOf(key);
    const FileResult<std::optional<QByteArray>> note = StoreFiles::read(notePath, kLargestNote);
    if (!note.ok()) {
        return note.error();
    }
    QJsonParseError parsed{};
    const QJsonObject fields =
        note.value() ? QJsonDocument::fromJson(*note.value(), &parsed).object() : QJsonObject();
    // The fallbacks are values that the checks below refuse: a missing size becomes -1, a missing
    // date is invalid and a missing checksum is empty.
    const HistoryRows::Original original{
        QByteArray::fromHex(fields.value(QStringLiteral("key")).toString().toLatin1()),
        QDateTime::fromString(fields.value(QStringLiteral("kept")).toString(), Qt::ISODate),
        fields.value(QStringLiteral("size")).toInteger(-1),
        fields.value(QStringLiteral("xxh128")).toString().toLatin1()};
    // Comes before the comparison of keys, so that an unreadable note is not reported as naming
    // another file.
    if (!note.value() || parsed.error != QJsonParseError::NoError) {
        return damage(notePath, tr("the note that describes the kept original cannot be read"));
    }
    // The note holds the path as hex of its bytes, so the comparison is made on bytes and also
    // holds for names that are not UTF-8.
    if (original.key != SystemPath::encode(key)) {
        return damage(notePath, tr("the note that describes the kept original names another file"));
    }
    // A 128-bit checksum is 32 hex digits. Only its length is looked at here.
    if (original.size < 0 || original.xxh128.size() != 32 || !original.keptAt.isValid()) {
        return damage(notePath, tr("the note that describes the kept original cannot be read"));
    }
    return original;
}

// The steps must run 1, 2, 3 and so on without a break, across the files as well as within them.
FileResult<QList<Step>> stepsIn(const std::map<int, QString>& files) {
    QList<Step> steps;
    for (const auto& [first, path] : files) {
        // If the first file holds steps 1 and 2 and the next begins at 5, two steps are read and 3
        // was due, so steps 3 to 4 are reported missing.
        if (first != steps.size() + 1) {
            return damage(
                path,
                tr("the file of steps %1 to %2 is missing").arg(steps.size() + 1).arg(first - 1));
        }
        const FileResult<std::optional<QByteArray>> bytes =
            StoreFiles::read(path, kLargestStepFile);
        if (!bytes.ok()) {
            return bytes.error();
        }
        // Each step ends with a newline, so a file without one at its end was cut short. An empty
        // file is refused here too.
        if (!bytes.value() || !bytes.value()->endsWith('\n')) {
            return damage(path, tr("the file of steps is not whole"));
        }
        QList<QByteArray> lines = bytes.value()->split('\n');
        // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last newline, which is no
        // step.
        lines.removeLast();
        for (const QByteArray& line : lines) {
            const int number = int(steps.size()) + 1;
            std::optional<Step> step = StepRecord::fromLine(line);
            // The number in the line must match its place, so a repeated or skipped step is caught
            // even when the line itself is readable.
            if (!step || step->number != number) {
                return damage(path, tr("step %1 cannot be read").arg(number));
            }
            steps.append(*step);
        }
    }
    return steps;
}

// The old files are kept, not deleted. The UTC time down to the millisecond in the folder's name
// keeps one carry-over apart from another.
FileResult<> moveAside(const QString& folder, const QStringList& paths) {
    const QString aside =
        folder + QStringLiteral("/carried-over-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (auto made = StoreFiles::makeFolder(aside); !made.ok()) {
        return made.error();
    }
    for (const QString& path : paths) {
        // The slash stays with the name: "/a/b/note" gives "/note", which is appended to the new
        // folder.
        const QString to = aside + path.mid(path.lastIndexOf(u'/'));
        if (::rename(SystemPath::encode(path).constData(), SystemPath::encode(to).constData()) !=
            0) {
            return FileError{path, systemReason(errno)};
        }
    }
    return {};
}

// The caller must hold the database for this key, since the schema is looked at first and acted on
// later.
FileResult<> carry(HistoryDatabase& database, const QString& key) {
    const QString folder = StoreLayout::folderOf(key);
    const FileResult<std::map<int, QString>> files = stepFilesIn(folder);
    if (!files.ok()) {
        return files.error();
    }
    QStringList old{StoreLayout::noteOf(key)};
    for (const auto& each : files.value()) {
        old.append(each.second);
    }
    const FileResult<int> schema = HistoryRows::schemaOf(database);
    if (!schema.ok()) {
        return schema.error();
    }
    // The schema is committed together with the original and the steps, so finding one means that
    // the copying was finished.
    if (schema.value() != 0) {
        // Carried over already, by a Korvane killed before it moved the old files aside.
        const FileResult<std::optional<HistoryRows::Original>> record =
            HistoryRows::original(database);
        if (!record.ok()) {
            return record.error();
        }
        if (!record.value()) {
            return damage(database.path(), tr("the record of the kept original is missing"));
        }
        return moveAside(folder, old);
    }
    // Everything is read before the transaction begins, so a damaged note or step leaves the
    // database as it was.
    const FileResult<HistoryRows::Original> original = originalOf(key);
    if (!original.ok()) {
        return original.error();
    }
    const FileResult<QList<Step>> steps = stepsIn(files.value());
    if (!steps.ok()) {
        return steps.error();
    }
    // IMMEDIATE takes SQLite's write lock now, not at the first write, so a competing writer shows
    // before any work is done.
    if (auto begun = database.exec("BEGIN IMMEDIATE"); !begun.ok()) {
        return begun.error();
    }
    FileResult<> written = HistoryRows::makeSchema(database);
    if (written.ok()) {
        written = HistoryRows::keepOriginal(database, original.value());
    }
    // After a failure the remaining steps are passed over, and written keeps the first error.
    for (const Step& step : steps.value()) {
        if (written.ok()) {
            written = HistoryRows::addStep(database, step);
        }
    }
    if (written.ok()) {
        written = database.exec("COMMIT");
    }
    // Reached after a failed COMMIT too, which can leave the transaction open. The rollback's own
    // result is dropped so that the caller gets the error that caused it.
    if (!written.ok()) {
        (void)database.exec("ROLLBACK");
        return written.error();
    }
    // The copy, kept in the folder in that layout, goes to the shared one the schema names.
    KeptStore::shareUnderLock(database);
    // Only after the commit: until then the old files are the only full record of these steps.
    return moveAside(folder, old);
}

}  // namespace

// The note is the sign that there is something to carry over. With neither note nor steps this
// succeeds and does nothing.
FileResult<> ifFound(const QString& key) {
    const FileResult<std::optional<qint64>> note = StoreFiles::size(StoreLayout::noteOf(key));
    if (!note.ok()) {
        return note.error();
    }
    if (!note.value()) {
        // Steps without the note of the original they start from cannot be carried over.
        const FileResult<std::map<int, QString>> files = stepFilesIn(StoreLayout::folderOf(key));
        if (!files.ok()) {
            return files.error();
        }
        if (!files.value().empty()) {
            return damage(files.value().begin()->second,
                          tr("these steps have no note that describes the kept original"));
        }
        return {};
    }
    // A database this process already holds for the key is used as it is and stays with its
    // holder; otherwise one is opened below and held until this function returns.
    if (HistoryDatabase* held = HistoryDatabase::heldFor(key)) {
        return carry(*held, key);
    }
    FileResult<std::optional<HistoryDatabase>> database =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::Yes);
    if (!database.ok()) {
        return database.error();
    }
    // Looked at again under the lock: another Korvane may have carried it over meanwhile.
    const FileResult<std::optional<qint64>> still = StoreFiles::size(StoreLayout::noteOf(key));
    // A note that has gone means the work is already done, which counts as success; only a failure
    // to look is an error.
    if (!still.ok() || !still.value()) {
        return still.ok() ? FileResult<>() : still.error();
    }
    return carry(*database.value(), key);
}

}  // namespace CarryOver
