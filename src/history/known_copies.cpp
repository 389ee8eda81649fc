/*
 * Finds the history that has already seen a game file's bytes, and starts another history from it.
 * find walks the store's folders, asks lookIn for a Candidate from each game folder but the key's
 * own, and ranks them with before. carry takes the resulting Sighting, loads its original and
 * steps through readSource, and writes them through record. Nothing but the Sighting passes from
 * one to the other, so carry opens the source again and checks it anew. Its order matters: read,
 * shared copy, record, and last the setting aside of a moved history's folder.
 */
#include "history/known_copies.h"

#include "gamefile/edition.h"
#include "gamefile/system_path.h"
#include "history/history_rows.h"
#include "history/history_step.h"
#include "history/shared_copies.h"
#include "history/sqlite_statement.h"
#include "history/store_files.h"
#include "history/store_layout.h"

#include <QCoreApplication>
#include <QDateTime>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace KnownCopies {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("KnownCopies", text);
}

// The time is kept beside the sighting for before to rank by; find drops it from its answer.
struct Candidate {
    Sighting seen;
    QDateTime keptAt;
};

// lstat looks at the path itself, so a link whose target is missing still counts as there. So does
// a path that fails with an error other than ENOENT: the file is then taken as copied, not moved,
// and its history stays in place.
bool isGone(const QString& path) {
    struct stat status {};
    return ::lstat(SystemPath::encode(path).constData(), &status) != 0 && errno == ENOENT;
}

// One read of a history's database, in a transaction of its own.
class Reading {
public:
    explicit Reading(HistoryDatabase& database) : database_(database) {}
    ~Reading() {
        if (open_) {
            (void)database_.exec("COMMIT");
        }
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    // One transaction shows the schema, the original and the steps in the same state, even if a
    // writer commits between the queries.
    FileResult<> begin() {
        FileResult<> begun = database_.exec("BEGIN");
        open_ = begun.ok();
        return begun;
    }

private:
    HistoryDatabase& database_;
    bool open_ = false;
};

// The last step that left a file of mark, 0 for none, and the last step of all. The checksum is
// compared as +after_sum: compared bare, SQLite puts the value for the column in the index's
// expression too, and then no longer finds the index by it.
FileResult<std::pair<int, int>> stepsLeaving(HistoryDatabase& database, const FileMark& mark) {
    SqliteStatement leaving(database.handle(),
                            "SELECT max(number), (SELECT max(number) FROM steps) FROM steps "
                            "WHERE substr(after_sum, 1, 8) = ?1 AND +after_sum = ?2 AND "
                            "after_size = ?3");
    leaving.bind(1, QString::fromLatin1(mark.checksum.left(8)))
        .bind(2, QString::fromLatin1(mark.checksum))
        .bind(3, mark.size);
    // An aggregate without GROUP BY gives a row even when no step matches, so any other result is
    // a failure. Where steps 1 and 3 of 3 left mark, the row is 3 and 3.
    if (const int result = leaving.step(); result != SQLITE_ROW) {
        return database.failure(result);
    }
    return std::pair<int, int>(int(leaving.integer(0)), int(leaving.integer(1)));
}

// What the history in folder says of a file of mark: nothing where it never saw one, or cannot
// vouch for its original.
FileResult<std::optional<Candidate>> lookIn(const QString& folder, const FileMark& mark) {
    FileResult<std::optional<HistoryDatabase>> opened = HistoryDatabase::readIn(folder);
    if (!opened.ok() || !opened.value()) {
        return opened.ok() ? FileResult<std::optional<Candidate>>(std::nullopt) : opened.error();
    }
    HistoryDatabase& database = *opened.value();
    Reading reading(database);
    if (auto begun = reading.begin(); !begun.ok()) {
        return begun.error();
    }
    const FileResult<int> schema = HistoryRows::schemaOf(database);
    if (!schema.ok()) {
        return schema.error();
    }
    if (schema.value() < 1 || schema.value() > HistoryRows::kSchema) {
        return std::optional<Candidate>();
    }
    const FileResult<std::optional<HistoryRows::Original>> record = HistoryRows::original(database);
    if (!record.ok()) {
        return record.error();
    }
    if (!record.value()) {
        return std::optional<Candidate>();
    }
    const HistoryRows::Original& original = *record.value();
    const QString gamePath = SystemPath::decode(original.key);
    // A database planted in a folder not its own vouches for nothing.
    if (StoreLayout::folderOf(gamePath) != folder) {
        return std::optional<Candidate>();
    }
    const std::optional<QString> copy =
        StoreLayout::keptCopyOf(gamePath, schema.value(), original.xxh128);
    const FileResult<std::optional<qint64>> copySize =
        copy ? StoreFiles::size(*copy) : FileResult<std::optional<qint64>>(std::nullopt);
    // The size alone is compared here, which spares reading each history's original; readSource
    // compares the checksum when it needs the copy. A missing copy gives an empty value, which
    // differs from any recorded size and so rules the history out.
    if (!copySize.ok() || copySize.value() != std::optional<qint64>(original.size)) {
        return std::optional<Candidate>();
    }
    const FileResult<std::pair<int, int>> steps = stepsLeaving(database, mark);
    if (!steps.ok()) {
        return steps.error();
    }
    const auto [leaving, last] = steps.value();
    // A step goes before the original: with original A, step 1 to B and step 2 back to A, the
    // bytes A give leaving 2, and both steps are carried on.
    if (leaving == 0 && FileMark{original.size, original.xxh128} != mark) {
        return std::optional<Candidate>();
    }
    Candidate found{{gamePath, leaving, false}, original.keptAt};
    // Bytes of an earlier step mean a copy: leaving 2 with last 3 is no move even when the path is
    // empty, since step 3 would be set aside without being carried on. A history without steps has
    // 0 and 0, and can count as moved.
    found.seen.moved = leaving == last && isGone(gamePath);
    return std::optional<Candidate>(found);
}

bool before(const Candidate& one, const Candidate& other) {
    if (one.seen.moved != other.seen.moved) {
        return one.seen.moved;
    }
    if (one.keptAt != other.keptAt) {
        return one.keptAt < other.keptAt;
    }
    // The path settles equal times, so the choice does not depend on the order in which readdir
    // gives the folders.
    return one.seen.gamePath < other.seen.gamePath;
}

}  // namespace

FileResult<std::optional<Sighting>> find(const QString& key, const QByteArray& bytes) {
    const QString store = StoreLayout::folder();
    DIR* directory = ::opendir(SystemPath::encode(store).constData());
    if (!directory) {
        // Without a store folder there is no history to look in, which is an answer and not an
        // error.
        return errno == ENOENT ? FileResult<std::optional<Sighting>>(std::nullopt)
                               : FileError{store, systemReason(errno)};
    }
    const FileMark mark = fileMarkOf(bytes);
    const QString own = StoreLayout::folderOf(key);
    std::optional<Candidate> best;
    FileResult<> looked;
    while (const dirent* entry = ::readdir(directory)) {
        const QString name = SystemPath::decode(entry->d_name);
        const QString folder = store + u'/' + name;
        if (!StoreLayout::isGameFolderName(name) || folder == own) {
            continue;
        }
        const FileResult<std::optional<Candidate>> found = lookIn(folder, mark);
        if (!found.ok()) {
            if (found.error().damaged) {
                continue;
            }
            // The error is held until the directory is closed, and then told even if an earlier
            // folder gave a candidate: the folders not looked at might hold a better one.
            looked = found.error();
            break;
        }
        if (found.value() && (!best || before(*found.value(), *best))) {
            best = found.value();
        }
    }
    ::closedir(directory);
    if (!looked.ok()) {
        return looked.error();
    }
    return best ? std::optional<Sighting>(best->seen) : std::nullopt;
}

namespace {

struct Source {
    HistoryRows::Original original;
    QByteArray originalBytes;
    QList<Step> steps;  // up to the one sighted
};

FileResult<Source> readSource(HistoryDatabase& database, const Sighting& seen,
                              const QByteArray& bytes) {
    Source source;
    const FileResult<int> schema = HistoryRows::schemaOf(database);
    if (!schema.ok()) {
        return schema.error();
    }
    const FileResult<std::optional<HistoryRows::Original>> record = HistoryRows::original(database);
    if (!record.ok()) {
        return record.error();
    }
    if (!record.value()) {
        return FileError{database.path(), tr("the record of the kept original is missing"), false,
                         true};
    }
    source.original = *record.value();
    if (seen.step == 0) {
        // find matched these bytes to the original by size and checksum, so they stand for it and
        // the kept copy need not be read.
        source.originalBytes = bytes;
    } else {
        const std::optional<QString> copy =
            StoreLayout::keptCopyOf(seen.gamePath, schema.value(), source.original.xxh128);
        const FileResult<std::optional<QByteArray>> kept =
            copy ? StoreFiles::read(*copy, kLargestGameFile)
                 : FileResult<std::optional<QByteArray>>(std::nullopt);
        if (!kept.ok()) {
            return kept.error();
        }
        if (!kept.value() ||
            fileMarkOf(*kept.value()) != FileMark{source.original.size, source.original.xxh128}) {
            return FileError{copy.value_or(database.path()),
                             tr("the kept original is no longer the file Korvane kept"), false,
                             true};
        }
        source.originalBytes = *kept.value();
    }
    FileResult<QList<Step>> steps = HistoryRows::steps(database, 1, true);
    if (!steps.ok()) {
        return steps.error();
    }
    // Steps after the one sighted belong to the other file alone. The numbers must run from 1
    // without a gap: for step 3, a list of 1, 3 fails at the second place as step 2 missing, while
    // a list of 1, 2 passes the loop and fails the count below it.
    source.steps = steps.value().mid(0, seen.step);
    for (qsizetype i = 0; i < source.steps.size(); ++i) {
        if (source.steps.at(i).number != int(i) + 1) {
            return FileError{database.path(), tr("step %1 is missing").arg(i + 1), false, true};
        }
    }
    if (source.steps.size() != seen.step) {
        return FileError{database.path(), tr("step %1 is missing").arg(seen.step), false, true};
    }
    return source;
}

FileResult<> record(HistoryDatabase& into, const Source& source) {
    // IMMEDIATE takes the write lock before the schema is read, so no other writer can make or
    // migrate the tables between the check and the change.
    if (auto begun = into.exec("BEGIN IMMEDIATE"); !begun.ok()) {
        return begun.error();
    }
    FileResult<int> schema = HistoryRows::schemaOf(into);
    FileResult<> written = schema.ok() ? FileResult<>() : FileResult<>(schema.error());
    if (written.ok() && schema.value() == 0) {
        written = HistoryRows::makeSchema(into);
    } else if (written.ok() && schema.value() == 1) {
        written = HistoryRows::migrateFromOne(into);
    }
    if (written.ok()) {
        HistoryRows::Original original = source.original;
        // The record must name the new file, as lookIn turns down a database whose key belongs to
        // another folder. The time, size and checksum stay those of the source.
        original.key = SystemPath::encode(into.key());
        written = HistoryRows::keepOriginal(into, original);
    }
    for (const Step& step : source.steps) {
        if (written.ok()) {
            written = HistoryRows::addStep(into, step);
        }
    }
    if (written.ok()) {
        written = into.exec("COMMIT");
    }
    // A failed COMMIT comes here too, so the original and its steps are recorded together or not
    // at all.
    if (!written.ok()) {
        (void)into.exec("ROLLBACK");
    }
    return written;
}

}  // namespace

FileResult<> carry(HistoryDatabase& into, const Sighting& seen, const QByteArray& bytes) {
    const QString from = StoreLayout::keyPath(seen.gamePath);
    // A moved file's history is held while it moves, so that nothing is added to it meanwhile.
    FileResult<std::optional<HistoryDatabase>> opened =
        seen.moved
            ? HistoryDatabase::open(from, HistoryDatabase::Hold::Held, HistoryDatabase::Create::No)
            : HistoryDatabase::readIn(StoreLayout::folderOf(from));
    if (!opened.ok()) {
        return opened.error();
    }
    if (!opened.value()) {
        return FileError{StoreLayout::databaseOf(from), systemReason(ENOENT)};
    }
    HistoryDatabase& database = *opened.value();
    if (!seen.moved) {
        if (auto begun = database.exec("BEGIN"); !begun.ok()) {
            return begun.error();
        }
    }
    // The read transaction is ended whatever readSource gave, and before the shared copies' lock
    // is waited for.
    FileResult<Source> source = readSource(database, seen, bytes);
    if (!seen.moved) {
        (void)database.exec("COMMIT");
    }
    if (!source.ok()) {
        return source.error();
    }
    FileResult<SharedCopies::Lock> lock = SharedCopies::Lock::take();
    if (!lock.ok()) {
        return lock.error();
    }
    // The copy comes before the record, so that no record names an original that is not there.
    const FileResult<bool> made = SharedCopies::ensure(source.value().originalBytes);
    if (!made.ok()) {
        return made.error();
    }
    if (auto recorded = record(into, source.value()); !recorded.ok()) {
        // A copy that was there already may serve other histories, so it is taken back only if
        // this call made it.
        if (made.value()) {
            SharedCopies::unmake(source.value().original.xxh128);
        }
        return recorded.error();
    }
    if (seen.moved) {
        const QString folder = StoreLayout::folderOf(from);
        const QString aside =
            folder + QStringLiteral(".moved-") +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        // What stays behind holds nothing the new history lacks: a failure leaves it where it
        // was, the history of a path that holds no file.
        (void)::rename(SystemPath::encode(folder).constData(),
                       SystemPath::encode(aside).constData());
    }
    return {};
}

}  // namespace KnownCopies
