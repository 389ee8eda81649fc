#include "history/game_history.h"

#include "gamefile/edition.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"
#include "history/carry_over.h"
#include "history/history_damage.h"
#include "history/history_rows.h"
#include "history/kept_store.h"
#include "history/shared_copies.h"
#include "history/store_files.h"
#include "history/store_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GameHistory", text);
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A store file that could not be used: damage, or a failure of the system worth another try.
FileError storeError(const QString& gamePath, const FileError& error) {
    if (error.damaged) {
        return historyDamage(gamePath, error.path, error.reason);
    }
    return FileError{error.path, tr("the history Korvane keeps of %1 cannot be used: %2")
                                     .arg(shown(gamePath), error.reason)};
}

qint64 sizeOnDisk(const QString& folder) {
    qint64 total = 0;
    DIR* directory = ::opendir(SystemPath::encode(folder).constData());
    if (!directory) {
        return 0;
    }
    while (const dirent* entry = ::readdir(directory)) {
        struct stat status {};
        const QByteArray path = SystemPath::encode(folder) + '/' + entry->d_name;
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode)) {
            total += status.st_size;
        }
    }
    ::closedir(directory);
    return total;
}

// A read of the database: one snapshot, in a transaction of its own unless the connection is
// held (everything it reads is then this Korvane's already).
class Snapshot {
public:
    explicit Snapshot(HistoryDatabase& database) : database_(database) {}
    ~Snapshot() {
        if (open_) {
            (void)database_.exec("COMMIT");
        }
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    FileResult<> begin(bool held) {
        if (held) {
            return {};
        }
        open_ = true;
        return database_.exec("BEGIN");
    }

private:
    HistoryDatabase& database_;
    bool open_ = false;
};

// Beyond the quick read: every step from a number on, the newest so many, the kept copy's bytes,
// and what each step read is told to (none held in memory then).
struct ReadBesides {
    int from = 0;
    int newest = 0;
    bool originalBytes = false;
    std::function<bool(const Step&)> each;
    int eachUpTo = 0;
};

}  // namespace

// Reads a game file's store into a GameHistory, checking as it goes.
class HistoryReader {
public:
    using Besides = ReadBesides;

    HistoryReader(const QString& gamePath, GameHistory::Depth depth, Besides besides = Besides())
        : depth_(depth), besides_(std::move(besides)), key_(StoreLayout::keyPath(gamePath)) {
        history_.gamePath_ = key_;
        history_.folder_ = StoreLayout::folderOf(key_);
        if (depth_ == GameHistory::Depth::Full) {
            besides_.from = 1;
            besides_.originalBytes = true;
        }
    }

    FileResult<GameHistory> read() {
        const FileResult<bool> folder = StoreFiles::isFolder(history_.folder_);
        if (!folder.ok()) {
            return storeError(key_, folder.error());
        }
        if (!folder.value()) {
            return history_;
        }
        if (auto carried = CarryOver::ifFound(key_); !carried.ok()) {
            return storeError(key_, carried.error());
        }
        history_.storeBytes_ = sizeOnDisk(history_.folder_);
        HistoryDatabase* held = HistoryDatabase::heldFor(key_);
        std::optional<HistoryDatabase> own;
        if (!held) {
            FileResult<std::optional<HistoryDatabase>> opened = HistoryDatabase::open(
                key_, HistoryDatabase::Hold::Reading, HistoryDatabase::Create::No);
            if (!opened.ok()) {
                return storeError(key_, opened.error());
            }
            own = std::move(opened.value());
        }
        HistoryDatabase* database = held ? held : own ? &*own : nullptr;
        if (!database) {
            // A copy without a database is a first keep cut short (KeptOriginals::keep tells).
            return history_;
        }
        // A store of an earlier day gets its fields' sources first; a damaged one is told by
        // the read that follows.
        if (const FileResult<int> schema = HistoryRows::schemaOf(*database);
            schema.ok() && schema.value() >= 1 && schema.value() <= HistoryRows::kSchema) {
            if (auto migrated = HistoryRows::addSourceTables(*database); !migrated.ok()) {
                return storeError(key_, migrated.error());
            }
        }
        Snapshot snapshot(*database);
        if (auto begun = snapshot.begin(held != nullptr); !begun.ok()) {
            return storeError(key_, begun.error());
        }
        if (auto read = readDatabase(*database); !read.ok()) {
            return storeError(key_, read.error());
        }
        return history_;
    }

private:
    FileResult<> readDatabase(HistoryDatabase& database) {
        const FileResult<int> schema = HistoryRows::schemaOf(database);
        if (!schema.ok()) {
            return schema.error();
        }
        if (schema.value() > HistoryRows::kSchema) {
            return FileError{database.path(),
                             tr("it was written by a newer Korvane (its form %1, this Korvane "
                                "knows %2)")
                                 .arg(schema.value())
                                 .arg(HistoryRows::kSchema),
                             false, true};
        }
        if (schema.value() == 0) {
            return {};
        }
        schema_ = schema.value();
        if (depth_ == GameHistory::Depth::Full) {
            if (auto checked = quickCheck(database); !checked.ok()) {
                return checked.error();
            }
        }
        if (auto original = readOriginal(database); !original.ok()) {
            return original.error();
        }
        FileResult<QList<FieldSource>> sources = HistoryRows::fieldSources(database);
        if (!sources.ok()) {
            return sources.error();
        }
        history_.fieldSources_ = std::move(sources.value());
        return readSteps(database);
    }

    static FileResult<> quickCheck(HistoryDatabase& database) {
        QString verdict;
        const auto collect = [](void* into, int, char** values, char**) {
            static_cast<QString*>(into)->append(QString::fromUtf8(values[0] ? values[0] : ""));
            return 0;
        };
        const int result =
            sqlite3_exec(database.handle(), "PRAGMA quick_check(1)", collect, &verdict, nullptr);
        if (result != SQLITE_OK) {
            return database.failure(result);
        }
        if (verdict != QStringLiteral("ok")) {
            return FileError{database.path(),
                             tr("SQLite finds it is no sound database: %1").arg(verdict), false,
                             true};
        }
        return {};
    }

    FileResult<> readOriginal(HistoryDatabase& database) {
        const FileResult<std::optional<HistoryRows::Original>> record =
            HistoryRows::original(database);
        if (!record.ok()) {
            return record.error();
        }
        const FileResult<int> last = HistoryRows::lastNumber(database);
        if (!last.ok()) {
            return last.error();
        }
        if (!record.value()) {
            if (last.value() > 0) {
                return FileError{database.path(), tr("the record of the kept original is missing"),
                                 false, true};
            }
            return {};
        }
        const HistoryRows::Original& kept = *record.value();
        if (kept.key != SystemPath::encode(key_)) {
            return FileError{database.path(),
                             tr("it is the history of another game file, %1")
                                 .arg(shown(SystemPath::decode(kept.key))),
                             false, true};
        }
        const std::optional<QString> keptCopy = StoreLayout::keptCopyOf(key_, schema_, kept.xxh128);
        if (!keptCopy) {
            return FileError{database.path(), tr("the record of the kept original cannot be read"),
                             false, true};
        }
        const QString& copyPath = *keptCopy;
        const FileResult<std::optional<qint64>> copySize = StoreFiles::size(copyPath);
        if (!copySize.ok()) {
            return copySize.error();
        }
        if (!copySize.value()) {
            return FileError{copyPath, tr("the kept original is missing"), false, true};
        }
        if (*copySize.value() != kept.size) {
            return FileError{copyPath,
                             tr("the kept original is %1 bytes long, not the %2 bytes kept")
                                 .arg(*copySize.value())
                                 .arg(kept.size),
                             false, true};
        }
        KeptOriginal original{key_, copyPath, kept.keptAt, kept.size, kept.xxh128};
        if (besides_.originalBytes) {
            const FileResult<std::optional<QByteArray>> copy =
                StoreFiles::read(copyPath, kLargestGameFile);
            if (!copy.ok()) {
                return copy.error();
            }
            if (!copy.value() || !KeptCopy::holds(original, *copy.value())) {
                return FileError{copyPath,
                                 tr("the kept original is no longer the file Korvane kept"), false,
                                 true};
            }
            history_.originalBytes_ = *copy.value();
        }
        history_.original_ = original;
        history_.lastNumber_ = last.value();
        return {};
    }

    FileResult<> readSteps(HistoryDatabase& database) {
        const int last = history_.lastNumber_;
        if (last == 0) {
            return {};
        }
        if (besides_.each) {
            return eachStep(database);
        }
        int first = last;
        if (besides_.from > 0) {
            first = std::min(first, besides_.from);
        }
        if (besides_.newest > 0) {
            first = std::min(first, std::max(1, last - besides_.newest + 1));
        }
        FileResult<QList<Step>> steps = HistoryRows::steps(database, first, true);
        if (!steps.ok()) {
            return steps.error();
        }
        history_.steps_ = std::move(steps.value());
        for (qsizetype i = 0; i < history_.steps_.size(); ++i) {
            if (auto sound = checkStep(database, history_.steps_.at(i), first + int(i));
                !sound.ok()) {
                return sound.error();
            }
        }
        if (history_.steps_.isEmpty()) {
            return checkStep(database, Step{}, last);
        }
        return depth_ == GameHistory::Depth::Full ? FileResult<>() : readTops(database, first);
    }

    // The steps on top of the undo and redo stacks the last step leaves, and those it started
    // from (for a last step that did not land): all undo and redo may take.
    FileResult<> readTops(HistoryDatabase& database, int first) {
        const int last = history_.lastNumber_;
        const FileResult<std::optional<HistoryRows::StepRow>> row =
            HistoryRows::stepNumbered(database, last, false);
        if (!row.ok()) {
            return row.error();
        }
        const auto topsOf = [&](const HistoryRows::Stacks& stacks,
                                GameHistory::Tops& tops) -> FileResult<> {
            const FileResult<int> undo = HistoryRows::topOf(database, stacks.done);
            const FileResult<int> redo = HistoryRows::topOf(database, stacks.redoable);
            if (!undo.ok() || !redo.ok()) {
                return undo.ok() ? redo.error() : undo.error();
            }
            tops = {undo.value(), redo.value()};
            return {};
        };
        if (auto landed = topsOf(row.value()->after, history_.landedTops_); !landed.ok()) {
            return landed;
        }
        if (auto unlanded = topsOf(row.value()->prior, history_.unlandedTops_); !unlanded.ok()) {
            return unlanded;
        }
        for (const int number : {history_.landedTops_.undo, history_.landedTops_.redo,
                                 history_.unlandedTops_.undo, history_.unlandedTops_.redo}) {
            const bool held = (number >= first && number <= last) ||
                              std::ranges::any_of(history_.tops_, [number](const Step& step) {
                                  return step.number == number;
                              });
            if (number <= 0 || held) {
                continue;
            }
            // A top that names no step is told by the plan that takes it, as the damage it is.
            FileResult<std::optional<HistoryRows::StepRow>> top =
                HistoryRows::stepNumbered(database, number, true);
            if (!top.ok()) {
                return top.error();
            }
            if (top.value()) {
                history_.tops_.append(top.value()->step);
            }
        }
        return {};
    }

    FileResult<> eachStep(HistoryDatabase& database) {
        int expected = std::min(besides_.eachUpTo, history_.lastNumber_);
        return HistoryRows::eachStepNewestFirst(
            database, expected, [&](const Step& step) -> FileResult<bool> {
                if (auto sound = checkStep(database, step, expected); !sound.ok()) {
                    return sound.error();
                }
                --expected;
                return besides_.each(step);
            });
    }

    // Steps are numbered 1, 2, ...; what a step names is checked by the way back and by
    // `history` (step_check.h), which tell the step at fault.
    static FileResult<> checkStep(const HistoryDatabase& database, const Step& step, int number) {
        if (step.number != number) {
            return FileError{database.path(), tr("step %1 is missing").arg(number), false, true};
        }
        return {};
    }

    GameHistory::Depth depth_;
    Besides besides_;
    QString key_;
    int schema_ = 0;
    GameHistory history_;
};

FileResult<GameHistory> GameHistory::read(const QString& gamePath, Depth depth) {
    return HistoryReader(gamePath, depth).read();
}

FileResult<GameHistory> GameHistory::readFrom(const QString& gamePath, int first) {
    HistoryReader::Besides besides;
    besides.from = first;
    besides.originalBytes = first == 0;
    return HistoryReader(gamePath, Depth::Quick, std::move(besides)).read();
}

FileResult<GameHistory> GameHistory::readNewest(const QString& gamePath, int count) {
    HistoryReader::Besides besides;
    besides.newest = count;
    return HistoryReader(gamePath, Depth::Quick, std::move(besides)).read();
}

FileResult<> GameHistory::eachStep(const QString& gamePath, int last,
                                   const std::function<bool(const Step&)>& each) {
    HistoryReader::Besides besides;
    besides.each = each;
    besides.eachUpTo = last;
    const FileResult<GameHistory> read =
        HistoryReader(gamePath, Depth::Quick, std::move(besides)).read();
    if (!read.ok()) {
        return read.error();
    }
    return {};
}

FileResult<std::optional<HistoryDatabase>> GameHistory::lockFor(const QString& gamePath) {
    const QString key = StoreLayout::keyPath(gamePath);
    // Looked at before the lock is taken: with nothing kept for the file (the user went on
    // without an original, or the store cannot be made) there is no history to add to, and
    // nothing to lock. Whatever is there is read and checked under the lock.
    const FileResult<bool> folder = StoreFiles::isFolder(StoreLayout::folderOf(key));
    if (folder.ok() && !folder.value()) {
        return std::optional<HistoryDatabase>();
    }
    if (!folder.ok()) {
        return storeError(key, folder.error());
    }
    FileResult<std::optional<HistoryDatabase>> database =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::Yes);
    if (!database.ok()) {
        return storeError(key, database.error());
    }
    // What a killed keep left is cleared away under the lock, and a kept original of the
    // earlier form moved to the shared one. A journal beside the database is SQLite's own: it
    // plays a hot one back as it takes the lock, and writes over any other.
    removeLeftTemporaries(StoreLayout::copyOf(key));
    removeLeftTemporaries(StoreLayout::recordOf(key));
    KeptStore::shareUnderLock(*database.value());
    return database;
}

FileResult<GameHistory::MadeLock> GameHistory::lockMaking(const QString& gamePath) {
    const QString key = StoreLayout::keyPath(gamePath);
    const QString folder = StoreLayout::folderOf(key);
    const FileResult<bool> there = StoreFiles::isFolder(folder);
    if (!there.ok()) {
        return storeError(key, there.error());
    }
    if (there.value()) {
        FileResult<std::optional<HistoryDatabase>> held = lockFor(gamePath);
        if (!held.ok()) {
            return held.error();
        }
        return MadeLock{std::move(held.value()), std::nullopt, {}};
    }
    QStringList made;
    for (QString missing = folder; !missing.isEmpty() && !QFileInfo::exists(missing);
         missing = QFileInfo(missing).path()) {
        made.append(missing);
    }
    // A store that cannot be made here is no history to stop for: the change goes on as its
    // keep policy says, as it does where no copy of the original can be kept.
    if (auto madeFolder = StoreFiles::makeFolder(folder); !madeFolder.ok()) {
        if (madeFolder.error().damaged) {
            return storeError(key, madeFolder.error());
        }
        return MadeLock{std::nullopt, madeFolder.error(), {}};
    }
    FileResult<std::optional<HistoryDatabase>> database =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::Yes);
    if (!database.ok()) {
        if (database.error().damaged) {
            return storeError(key, database.error());
        }
        return MadeLock{std::nullopt, database.error(), {}};
    }
    return MadeLock{std::move(database.value()), std::nullopt, made};
}

void GameHistory::dropUnused(const QString& gamePath, const QStringList& made) {
    const QString key = StoreLayout::keyPath(gamePath);
    const FileResult<std::optional<HistoryDatabase>> lock =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::No);
    if (!lock.ok() || !lock.value()) {
        return;
    }
    const FileResult<GameHistory> history = read(gamePath, Depth::Quick);
    if (!history.ok() || history.value().original() || history.value().lastNumber() != 0) {
        return;
    }
    const QByteArray database = SystemPath::encode(lock.value()->path());
    ::unlink(database.constData());
    ::unlink((database + "-journal").constData());
    // Each left as it is where anything else lies in it.
    for (const QString& folder : made) {
        if (::rmdir(SystemPath::encode(folder).constData()) != 0) {
            return;
        }
    }
}

FileResult<Step> GameHistory::record(const QString& gamePath, const QByteArray& before,
                                     const QByteArray& after, const StepCause& cause) {
    const FileResult<std::optional<HistoryDatabase>> lock = lockFor(gamePath);
    if (!lock.ok()) {
        return lock.error();
    }
    if (!lock.value()) {
        return Step{};
    }
    return recordLocked(gamePath, before, after, cause);
}

namespace {

Step stepOf(const QByteArray& before, const QByteArray& after, const StepCause& cause,
            const QList<ByteRun>& writes) {
    Step step;
    step.kind = cause.kind;
    step.cause = cause.cause;
    step.changes = cause.changes;
    step.takesBack = cause.takesBack;
    step.target = cause.target;
    step.before = before.isNull() ? FileMark{} : fileMarkOf(before);
    step.after = fileMarkOf(after);
    if (!before.isNull()) {
        step.ranges = rangesBetween(before, after, writes);
    }
    return step;
}

}  // namespace

FileResult<Step> GameHistory::recordLocked(const QString& gamePath, const QByteArray& before,
                                           const QByteArray& after, const StepCause& cause,
                                           const QList<ByteRun>& writes) {
    return recordStep(gamePath, stepOf(before, after, cause, writes));
}

FileResult<Step> GameHistory::recordNext(const QByteArray& before, const QByteArray& after,
                                         const StepCause& cause) const {
    return appendStep(stepOf(before, after, cause, {}));
}

FileResult<Step> GameHistory::recordStep(const QString& gamePath, Step step) {
    const QString key = StoreLayout::keyPath(gamePath);
    // A caller that does not hold the history yet takes it for this one step.
    std::optional<HistoryDatabase> taken;
    if (!HistoryDatabase::heldFor(key)) {
        FileResult<std::optional<HistoryDatabase>> lock = lockFor(gamePath);
        if (!lock.ok()) {
            return lock.error();
        }
        if (!lock.value()) {
            return Step{};
        }
        taken = std::move(lock.value());
    }
    const FileResult<GameHistory> history = read(gamePath, Depth::Quick);
    if (!history.ok()) {
        return history.error();
    }
    return history.value().appendStep(std::move(step));
}

FileResult<Step> GameHistory::appendStep(Step step) const {
    const QString& key = gamePath_;
    if (!original()) {
        // No original kept (the user went on without one): there is no history to add to.
        return Step{};
    }
    HistoryDatabase* database = HistoryDatabase::heldFor(key);
    if (!database) {
        // Read without the store's lock: read again under it, so the step follows the last.
        return recordStep(key, std::move(step));
    }
    step.number = lastNumber() + 1;
    step.at = QDateTime::currentDateTimeUtc();
    // Committed with full durability before the caller changes the file.
    if (auto begun = database->exec("BEGIN IMMEDIATE"); !begun.ok()) {
        return storeError(key, begun.error());
    }
    FileResult<> added = HistoryRows::addStep(*database, step);
    if (added.ok()) {
        added = database->exec("COMMIT");
    }
    if (!added.ok()) {
        (void)database->exec("ROLLBACK");
        return storeError(key, added.error());
    }
    return step;
}

FileResult<QString> GameHistory::repair(const QString& gamePath, const QByteArray& now) {
    FileResult<Repair> repaired = repairKeeping(gamePath, now);
    if (!repaired.ok()) {
        return repaired.error();
    }
    return repaired.value().aside;
}

FileResult<> GameHistory::forget(const QString& gamePath) {
    const QString key = StoreLayout::keyPath(gamePath);
    const QString folder = StoreLayout::folderOf(key);
    // Held while the folder goes, unless it is damaged: a damaged history can be dropped too.
    const FileResult<std::optional<HistoryDatabase>> lock =
        HistoryDatabase::open(key, HistoryDatabase::Hold::Held, HistoryDatabase::Create::No);
    if (!lock.ok() && !lock.error().damaged) {
        return lock.error();
    }
    const FileResult<GameHistory> history = read(gamePath, Depth::Quick);
    const std::optional<KeptOriginal> kept =
        history.ok() ? history.value().original() : std::nullopt;
    std::error_code removed;
    // Links inside are removed, never followed.
    std::filesystem::remove_all(SystemPath::encode(folder).toStdString(), removed);
    if (removed) {
        return FileError{folder, QString::fromStdString(removed.message())};
    }
    // The shared copy goes with the last history that names it.
    if (kept && kept->copyPath.startsWith(StoreLayout::copiesFolder() + u'/')) {
        SharedCopies::dropUnlessNamed(kept->xxh128);
    }
    return {};
}
