/*
 * Keeps one file for each distinct original, at a path derived from its checksum, and settles when
 * that file is made, set aside or removed. A caller takes the Lock, calls ensure, and calls unmake
 * if no history came to name the new copy; those two rely on the caller's lock, while
 * dropUnlessNamed takes the lock itself. Before a drop, the game folders of the store are searched
 * for a history that names the checksum, and a doubt counts as a name.
 */
#include "history/shared_copies.h"

#include "gamefile/edition.h"
#include "gamefile/file_lock.h"
#include "gamefile/system_path.h"
#include "gamefile/whole_file.h"
#include "history/history_database.h"
#include "history/history_rows.h"
#include "history/history_step.h"
#include "history/store_files.h"
#include "history/store_layout.h"
#include "history/vouched_original.h"

#include <QDateTime>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace SharedCopies {

FileResult<Lock> Lock::take() {
    if (auto made = StoreFiles::makeFolder(StoreLayout::copiesFolder()); !made.ok()) {
        return made.error();
    }
    const QString path = StoreLayout::copiesLockOf();
    const QByteArray name = SystemPath::encode(path);
    // Made once, and never replaced: a lock taken on a file renamed away guards nothing.
    const int made =
        ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // This descriptor only brings the file into being; the lock is held by the one openLocked
    // gives below. EEXIST is the usual outcome once the file has been made, and any other failure
    // ends the attempt.
    if (made >= 0) {
        ::close(made);
    } else if (errno != EEXIST) {
        return FileError{path, systemReason(errno)};
    }
    const FileResult<int> locked =
        FileLock::openLocked(path, O_RDWR | O_NOFOLLOW, FileLock::Kind::Exclusive);
    if (!locked.ok()) {
        return locked.error();
    }
    return Lock(locked.value());
}

Lock::Lock(Lock&& other) noexcept : descriptor_(other.descriptor_) {
    // The moved-from lock is left with -1, which the destructor skips. Otherwise both objects
    // would close the same descriptor, the first of them while the other still counts on the lock.
    other.descriptor_ = -1;
}

Lock::~Lock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

FileResult<bool> ensure(const QByteArray& bytes) {
    const FileMark mark = fileMarkOf(bytes);
    const QString path = *StoreLayout::sharedCopyOf(mark.checksum);
    const FileResult<std::optional<QByteArray>> standing = StoreFiles::read(path, kLargestGameFile);
    if (!standing.ok()) {
        return standing.error();
    }
    // The path follows from the checksum alone, so the bytes themselves are compared before the
    // file counts as the copy. False tells the caller that the copy was there before, and so is
    // not one for unmake.
    if (standing.value() && *standing.value() == bytes) {
        return false;
    }
    if (standing.value()) {
        const QString aside =
            path + QStringLiteral(".damaged-") +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        if (::rename(SystemPath::encode(path).constData(), SystemPath::encode(aside).constData()) !=
            0) {
            return FileError{path, systemReason(errno)};
        }
    }
    removeLeftTemporaries(path);
    if (auto written = StoreFiles::write(path, bytes); !written.ok()) {
        // A copy in place whose folder could not be synced would stand unnamed.
        if (written.error().replaced) {
            ::unlink(SystemPath::encode(path).constData());
        }
        return written.error();
    }
    return true;
}

void unmake(const QByteArray& checksum) {
    if (const std::optional<QString> path = StoreLayout::sharedCopyOf(checksum)) {
        ::unlink(SystemPath::encode(*path).constData());
    }
}

namespace {

// Whether some history names the shared copy of checksum (its database, or the note beside it),
// or cannot be read to say it does not.
bool mayBeNamed(const QByteArray& checksum) {
    DIR* directory = ::opendir(SystemPath::encode(StoreLayout::folder()).constData());
    if (!directory) {
        // A folder that cannot be listed proves nothing about the histories in it, so the copy is
        // kept.
        return true;
    }
    bool named = false;
    while (const dirent* entry = ::readdir(directory)) {
        const QString name = SystemPath::decode(entry->d_name);
        if (!StoreLayout::isGameFolderName(name)) {
            continue;
        }
        const QString folder = StoreLayout::folder() + u'/' + name;
        if (VouchedOriginal::noteNames(folder, checksum)) {
            named = true;
            break;
        }
        FileResult<std::optional<HistoryDatabase>> database = HistoryDatabase::readIn(folder);
        if (!database.ok()) {
            named = true;
            break;
        }
        // Neither a note nor a database names the copy in this folder, so the search goes on to
        // the next.
        if (!database.value()) {
            continue;
        }
        const FileResult<int> schema = HistoryRows::schemaOf(*database.value());
        // Only a schema that was read and is 0 is passed over here. A failure to read the schema
        // is carried into record below, where it ends the search as named.
        if (schema.ok() && schema.value() == 0) {
            continue;
        }
        const FileResult<std::optional<HistoryRows::Original>> record =
            schema.ok() ? HistoryRows::original(*database.value())
                        : FileResult<std::optional<HistoryRows::Original>>(schema.error());
        // A history of schema 1 keeps its own copy, until its next change shares it.
        if (!record.ok() || (record.value() && record.value()->xxh128 == checksum)) {
            named = true;
            break;
        }
    }
    ::closedir(directory);
    return named;
}

}  // namespace

void dropUnlessNamed(const QByteArray& checksum) {
    // The lock is held from before the search until after the removal. Were it released in
    // between, a history could come to name the copy just before it goes.
    const FileResult<Lock> lock = Lock::take();
    if (!lock.ok() || mayBeNamed(checksum)) {
        return;
    }
    unmake(checksum);
}

}  // namespace SharedCopies
