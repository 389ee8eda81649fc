#include "history/game_history.h"

#include "gamefile/edition.h"
#include "gamefile/system_path.h"
#include "history/history_damage.h"
#include "history/step_record.h"
#include "history/store_files.h"
#include "history/store_layout.h"
#include "history/store_note.h"

#include <QCoreApplication>
#include <QDir>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GameHistory", text);
}

constexpr qint64 kLargestNote = 64 * 1024;
// A step holds the old and new bytes of what it changed, as hex: a restore over a swapped copy
// changes the whole file.
constexpr qint64 kLargestStepFile = 64LL * 1024 * 1024;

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

// The names in a folder, without following anything.
FileResult<QStringList> namesIn(const QString& folder) {
    DIR* directory = ::opendir(SystemPath::encode(folder).constData());
    if (!directory) {
        return FileError{folder, systemReason(errno)};
    }
    QStringList names;
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const QString name = SystemPath::decode(entry->d_name);
        if (name != QStringLiteral(".") && name != QStringLiteral("..")) {
            names.append(name);
        }
    }
    const int error = errno;
    ::closedir(directory);
    if (error != 0) {
        return FileError{folder, systemReason(error)};
    }
    return names;
}

qint64 sizeOnDisk(const QString& folder, const QStringList& names) {
    qint64 total = 0;
    for (const QString& name : names) {
        struct stat status {};
        if (::lstat(SystemPath::encode(folder + u'/' + name).constData(), &status) == 0) {
            total += status.st_size;
        }
    }
    return total;
}

// Moves the copy and note an earlier Korvane kept beside the folders into the game file's own
// folder, copy first: a note is never without its copy.
FileResult<> moveEarlierLayout(const QString& key) {
    const FileResult<std::optional<qint64>> note =
        StoreFiles::size(StoreLayout::earlierNoteOf(key));
    if (!note.ok() || !note.value()) {
        return note.ok() ? FileResult<>() : note.error();
    }
    // A folder with a note of its own is the store: an earlier copy beside it (kept by an earlier
    // Korvane run after this one) is left where it is, never moved over the folder's own.
    if (const FileResult<std::optional<qint64>> own = StoreFiles::size(StoreLayout::noteOf(key));
        own.ok() && own.value()) {
        return {};
    }
    FileResult<StoreLayout::Lock> lock = StoreLayout::Lock::take(key);
    if (!lock.ok()) {
        return lock.error();
    }
    if (auto made = StoreFiles::makeFolder(StoreLayout::folderOf(key)); !made.ok()) {
        return made.error();
    }
    const std::pair<QString, QString> moves[] = {
        {StoreLayout::earlierCopyOf(key), StoreLayout::copyOf(key)},
        {StoreLayout::earlierNoteOf(key), StoreLayout::noteOf(key)}};
    for (const auto& [from, to] : moves) {
        const FileResult<std::optional<qint64>> there = StoreFiles::size(from);
        if (!there.ok()) {
            return there.error();
        }
        // Never over a file of the folder: linked to its new name first, which fails when that
        // name is taken, and only then unlinked.
        if (there.value() &&
            ::link(SystemPath::encode(from).constData(), SystemPath::encode(to).constData()) == 0) {
            ::unlink(SystemPath::encode(from).constData());
        } else if (there.value() && errno != EEXIST) {
            return FileError{from, systemReason(errno)};
        }
    }
    return {};
}

}  // namespace

// Reads a game file's store into a GameHistory, checking as it goes.
class HistoryReader {
public:
    HistoryReader(const QString& gamePath, GameHistory::Depth depth)
        : depth_(depth), key_(KeptOriginals::keyPath(gamePath)) {
        history_.gamePath_ = key_;
        history_.folder_ = StoreLayout::folderOf(key_);
    }

    FileResult<GameHistory> read() {
        if (auto moved = moveEarlierLayout(key_); !moved.ok()) {
            return storeError(key_, moved.error());
        }
        const FileResult<bool> folder = StoreFiles::isFolder(history_.folder_);
        if (!folder.ok()) {
            return storeError(key_, folder.error());
        }
        if (!folder.value()) {
            return history_;
        }
        const FileResult<QStringList> names = namesIn(history_.folder_);
        if (!names.ok()) {
            return storeError(key_, names.error());
        }
        if (depth_ == GameHistory::Depth::Full) {
            history_.storeBytes_ = sizeOnDisk(history_.folder_, names.value());
        }
        std::map<int, QString> stepFiles;
        for (const QString& name : names.value()) {
            if (const int first = StoreLayout::firstStepOfName(name)) {
                stepFiles.emplace(first, history_.folder_ + u'/' + name);
            }
        }
        if (auto original = readOriginal(!stepFiles.empty()); !original.ok()) {
            return original.error();
        }
        if (auto steps = readSteps(stepFiles); !steps.ok()) {
            return steps.error();
        }
        return history_;
    }

private:
    FileResult<> readOriginal(bool hasSteps) {
        const QString notePath = StoreLayout::noteOf(key_);
        const QString copyPath = StoreLayout::copyOf(key_);
        const FileResult<std::optional<QByteArray>> note = StoreFiles::read(notePath, kLargestNote);
        if (!note.ok()) {
            return storeError(key_, note.error());
        }
        const FileResult<std::optional<qint64>> copySize = StoreFiles::size(copyPath);
        if (!copySize.ok()) {
            return storeError(key_, copySize.error());
        }
        if (!note.value()) {
            // A copy with neither note nor steps is a first keep cut short before its note, or a
            // note lost since: KeptOriginals::keep tells the two apart. Steps without a note are
            // damage.
            if (hasSteps) {
                return historyDamage(key_, notePath,
                                     tr("the note that describes the kept original is "
                                        "missing"));
            }
            history_.copyWithoutNote_ = copySize.value().has_value();
            return {};
        }
        const std::optional<KeptOriginal> original = StoreNote::read(*note.value(), key_);
        if (!original) {
            return historyDamage(key_, notePath,
                                 tr("the note that describes the kept original cannot be read, or "
                                    "names another file"));
        }
        if (!copySize.value()) {
            return historyDamage(key_, copyPath, tr("the kept original is missing"));
        }
        if (*copySize.value() != original->size) {
            return historyDamage(key_, copyPath,
                                 tr("the kept original is %1 bytes long, not the %2 bytes kept")
                                     .arg(*copySize.value())
                                     .arg(original->size));
        }
        if (depth_ == GameHistory::Depth::Full) {
            const FileResult<std::optional<QByteArray>> copy =
                StoreFiles::read(copyPath, kLargestGameFile);
            if (!copy.ok()) {
                return storeError(key_, copy.error());
            }
            if (!copy.value() || !StoreNote::holds(*original, *copy.value())) {
                return historyDamage(key_, copyPath,
                                     tr("the kept original is no longer the file Korvane kept"));
            }
            history_.originalBytes_ = *copy.value();
        }
        history_.original_ = original;
        return {};
    }

    FileResult<> readSteps(const std::map<int, QString>& stepFiles) {
        if (stepFiles.empty()) {
            return {};
        }
        if (stepFiles.begin()->first != 1) {
            return historyDamage(
                key_, StoreLayout::stepFileOf(key_, 1),
                tr("the file of steps 1 to %1 is missing").arg(stepFiles.begin()->first - 1));
        }
        // A quick read takes the last file alone; a full one every file, each starting where the
        // one before it ends, so a file gone from the middle shows.
        const bool all = depth_ != GameHistory::Depth::Quick;
        int expected = 1;
        for (auto each = stepFiles.begin(); each != stepFiles.end(); ++each) {
            const bool last = std::next(each) == stepFiles.end();
            if (!all && !last) {
                continue;
            }
            if (all && each->first != expected) {
                return historyDamage(
                    key_, StoreLayout::stepFileOf(key_, expected),
                    tr("the file of steps %1 to %2 is missing").arg(expected).arg(each->first - 1));
            }
            if (auto read = readStepFile(each->first, each->second, last); !read.ok()) {
                return read.error();
            }
            expected = history_.lastNumber_ + 1;
        }
        return {};
    }

    FileResult<> readStepFile(int first, const QString& path, bool last) {
        const FileResult<std::optional<QByteArray>> bytes =
            StoreFiles::read(path, kLargestStepFile);
        if (!bytes.ok()) {
            return storeError(key_, bytes.error());
        }
        if (!bytes.value()) {
            return historyDamage(key_, path, tr("a file of steps went missing while it was read"));
        }
        const QByteArray& text = *bytes.value();
        const QList<QByteArray> lines = text.split('\n');
        // A whole step file ends with a line break, so its last piece is empty.
        const qsizetype count = lines.size() - 1;
        if (text.isEmpty() || !text.endsWith('\n')) {
            return historyDamage(key_, path, tr("the file of steps is not whole"));
        }
        // A quick read parses the last step alone; the steps before it are read when listed.
        const qsizetype from = depth_ == GameHistory::Depth::Quick ? count - 1 : 0;
        for (qsizetype i = from; i < count; ++i) {
            std::optional<Step> step = StepRecord::fromLine(lines.at(i));
            if (!step || step->number != first + i) {
                return historyDamage(key_, path, tr("step %1 cannot be read").arg(first + int(i)));
            }
            history_.steps_.append(*step);
        }
        history_.lastNumber_ = first + int(count) - 1;
        if (last) {
            history_.lastStepFile_ = text;
            history_.lastFileFirst_ = first;
        }
        return {};
    }

    GameHistory::Depth depth_;
    QString key_;
    GameHistory history_;
};

FileResult<GameHistory> GameHistory::read(const QString& gamePath, Depth depth) {
    return HistoryReader(gamePath, depth).read();
}

FileResult<std::optional<StoreLayout::Lock>> GameHistory::lockFor(const QString& gamePath) {
    const QString key = KeptOriginals::keyPath(gamePath);
    // Looked at before the lock is taken: with nothing kept for the file (the user went on
    // without an original, or the store cannot be made) there is no history to add to, and
    // nothing to lock. Whatever is there is read and checked under the lock.
    const FileResult<bool> folder = StoreFiles::isFolder(StoreLayout::folderOf(key));
    const FileResult<std::optional<qint64>> earlier =
        StoreFiles::size(StoreLayout::earlierNoteOf(key));
    if (folder.ok() && !folder.value() && earlier.ok() && !earlier.value()) {
        return std::optional<StoreLayout::Lock>();
    }
    if (auto moved = moveEarlierLayout(key); !moved.ok()) {
        return storeError(key, moved.error());
    }
    FileResult<StoreLayout::Lock> lock = StoreLayout::Lock::take(key);
    if (!lock.ok()) {
        return storeError(key, lock.error());
    }
    return std::optional<StoreLayout::Lock>(std::move(lock.value()));
}

FileResult<Step> GameHistory::record(const QString& gamePath, const QByteArray& before,
                                     const QByteArray& after, const StepCause& cause) {
    const FileResult<std::optional<StoreLayout::Lock>> lock = lockFor(gamePath);
    if (!lock.ok()) {
        return lock.error();
    }
    if (!lock.value()) {
        return Step{};
    }
    return recordLocked(gamePath, before, after, cause);
}

FileResult<Step> GameHistory::recordLocked(const QString& gamePath, const QByteArray& before,
                                           const QByteArray& after, const StepCause& cause) {
    const FileResult<GameHistory> history = read(gamePath, Depth::Quick);
    if (!history.ok()) {
        return history.error();
    }
    return history.value().recordNext(before, after, cause);
}

FileResult<Step> GameHistory::recordNext(const QByteArray& before, const QByteArray& after,
                                         const StepCause& cause) const {
    Step step;
    step.kind = cause.kind;
    step.cause = cause.cause;
    step.changes = cause.changes;
    step.takesBack = cause.takesBack;
    step.target = cause.target;
    step.before = before.isNull() ? FileMark{} : fileMarkOf(before);
    step.after = fileMarkOf(after);
    if (!before.isNull()) {
        step.ranges = rangesBetween(before, after);
    }
    return appendStep(std::move(step));
}

FileResult<Step> GameHistory::recordStep(const QString& gamePath, Step step) {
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
    step.number = lastNumber() + 1;
    step.at = QDateTime::currentDateTimeUtc();
    // Added to the last file while it stays small; else the step starts a file of its own.
    const QByteArray line = StepRecord::line(step);
    const QByteArray& lastFile = lastStepFile_;
    const bool startsFile =
        lastFile.isEmpty() || lastFile.size() + line.size() > StoreLayout::kStepFileBytes;
    const QByteArray bytes = startsFile ? line : lastFile + line;
    const QString path = StoreLayout::stepFileOf(key, startsFile ? step.number : lastFileFirst_);
    if (auto written = StoreFiles::write(path, bytes); !written.ok()) {
        if (written.error().replaced) {
            // The step is in its file; only its folder's sync failed. Said, but the step stands.
            return FileError{
                path,
                tr("the step was recorded in the history, but %1").arg(written.error().reason)};
        }
        return storeError(key, written.error());
    }
    return step;
}

FileResult<QString> GameHistory::repair(const QString& gamePath, const QByteArray& now) {
    const QString key = KeptOriginals::keyPath(gamePath);
    FileResult<StoreLayout::Lock> lock = StoreLayout::Lock::take(key);
    if (!lock.ok()) {
        return lock.error();
    }
    const QString folder = StoreLayout::folderOf(key);
    const QString aside =
        folder + QStringLiteral(".damaged-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const auto move = [](const QString& from, const QString& to) -> FileResult<> {
        struct stat status {};
        if (::lstat(SystemPath::encode(from).constData(), &status) != 0) {
            return errno == ENOENT ? FileResult<>() : FileError{from, systemReason(errno)};
        }
        if (::rename(SystemPath::encode(from).constData(), SystemPath::encode(to).constData()) !=
            0) {
            return FileError{from, systemReason(errno)};
        }
        return {};
    };
    if (auto moved = move(folder, aside); !moved.ok()) {
        return moved.error();
    }
    for (const QString& earlier :
         {StoreLayout::earlierCopyOf(key), StoreLayout::earlierNoteOf(key)}) {
        if (auto made = StoreFiles::makeFolder(aside); !made.ok()) {
            return made.error();
        }
        if (auto moved = move(earlier, aside + earlier.mid(earlier.lastIndexOf(u'/')));
            !moved.ok()) {
            return moved.error();
        }
    }
    if (auto kept = KeptOriginals::keepUnderLock(key, now); !kept.ok()) {
        return kept.error();
    }
    return aside;
}

FileResult<> GameHistory::forget(const QString& gamePath) {
    const QString key = KeptOriginals::keyPath(gamePath);
    FileResult<StoreLayout::Lock> lock = StoreLayout::Lock::take(key);
    if (!lock.ok()) {
        return lock.error();
    }
    for (const QString& path : {StoreLayout::folderOf(key), StoreLayout::earlierCopyOf(key),
                                StoreLayout::earlierNoteOf(key)}) {
        std::error_code removed;
        // Links inside are removed, never followed.
        std::filesystem::remove_all(SystemPath::encode(path).toStdString(), removed);
        if (removed) {
            return FileError{path, QString::fromStdString(removed.message())};
        }
    }
    return {};
}
