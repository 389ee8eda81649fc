#include "history/history_database.h"

#include "gamefile/file_lock.h"
#include "gamefile/system_path.h"
#include "history/store_files.h"
#include "history/store_layout.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("HistoryDatabase", text);
}

}  // namespace

struct HistoryDatabase::Connection {
    sqlite3* database = nullptr;
    QString key;
    QString path;
    bool held = false;
    // A connection is never used across a fork: the child's copy holds no lock.
    pid_t owner = ::getpid();

    ~Connection();
};

namespace {

QMutex& heldLock() {
    static QMutex mutex;
    return mutex;
}

QHash<QString, HistoryDatabase*>& heldConnections() {
    static QHash<QString, HistoryDatabase*> held;
    return held;
}

// lstat: nothing there gives nullopt.
FileResult<std::optional<struct stat>> statusOf(const QString& path) {
    struct stat status {};
    if (::lstat(SystemPath::encode(path).constData(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::optional<struct stat>();
        }
        return FileError{path, systemReason(errno)};
    }
    return std::optional<struct stat>(status);
}

FileError strangeFile(const QString& path, mode_t mode) {
    return FileError{path, StoreFiles::damageReason(StoreFiles::kindOf(mode)), false, true};
}

}  // namespace

HistoryDatabase::Connection::~Connection() {
    // A child's copy is left alone: closing it would roll back, in the file, a transaction of
    // the parent's that is still under way, and truncate its journal.
    if (database && owner == ::getpid()) {
        sqlite3_close_v2(database);
    }
}

HistoryDatabase::HistoryDatabase(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {
    if (connection_->held) {
        const QMutexLocker locker(&heldLock());
        heldConnections().insert(connection_->key, this);
    }
}

HistoryDatabase::HistoryDatabase(HistoryDatabase&& other) noexcept
    : connection_(std::move(other.connection_)) {
    if (connection_ && connection_->held) {
        const QMutexLocker locker(&heldLock());
        heldConnections().insert(connection_->key, this);
    }
}

HistoryDatabase& HistoryDatabase::operator=(HistoryDatabase&& other) noexcept {
    HistoryDatabase taken(std::move(other));
    std::swap(connection_, taken.connection_);
    for (HistoryDatabase* each : {this, &taken}) {
        if (each->connection_ && each->connection_->held) {
            const QMutexLocker locker(&heldLock());
            heldConnections().insert(each->connection_->key, each);
        }
    }
    return *this;
}

HistoryDatabase::~HistoryDatabase() {
    if (connection_ && connection_->held) {
        const QMutexLocker locker(&heldLock());
        if (heldConnections().value(connection_->key) == this) {
            heldConnections().remove(connection_->key);
        }
    }
}

HistoryDatabase* HistoryDatabase::heldFor(const QString& key) {
    const QMutexLocker locker(&heldLock());
    HistoryDatabase* held = heldConnections().value(key);
    return held && held->connection_ && held->connection_->owner == ::getpid() ? held : nullptr;
}

sqlite3* HistoryDatabase::handle() const {
    return connection_->database;
}

const QString& HistoryDatabase::path() const {
    return connection_->path;
}

const QString& HistoryDatabase::key() const {
    return connection_->key;
}

FileResult<> HistoryDatabase::exec(const char* sql) {
    const int result = sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        return failure(result);
    }
    return {};
}

FileError HistoryDatabase::failure(int code) const {
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle()));
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return FileError{path(), tr("it is no sound database: %1").arg(message), false, true};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return FileError{path(), tr("the history is in use by another program (another "
                                        "Korvane window or korvane-cli)")};
        case SQLITE_FULL:
            return FileError{path(), systemReason(ENOSPC)};
        default:
            break;
    }
    if (code == SQLITE_IOERR_FSYNC || code == SQLITE_IOERR_DIR_FSYNC) {
        return FileError{path(),
                         tr("what was written could not be synced to the disk (%1)").arg(message)};
    }
    const int system = sqlite3_system_errno(handle());
    return FileError{path(),
                     system != 0 ? tr("%1 (%2)").arg(message, systemReason(system)) : message};
}

FileResult<std::optional<HistoryDatabase>> HistoryDatabase::open(const QString& key, Hold hold,
                                                                 Create create) {
    return openAt(key, StoreLayout::folderOf(key), hold, create);
}

FileResult<std::optional<HistoryDatabase>> HistoryDatabase::readIn(const QString& folder) {
    return openAt(QString(), folder, Hold::Reading, Create::No);
}

FileResult<std::optional<HistoryDatabase>> HistoryDatabase::openAt(const QString& key,
                                                                   const QString& folder, Hold hold,
                                                                   Create create) {
    const QString path = StoreLayout::databaseIn(folder);
    const FileResult<std::optional<struct stat>> before = statusOf(path);
    if (!before.ok()) {
        return before.error();
    }
    if (before.value() && !S_ISREG(before.value()->st_mode)) {
        return strangeFile(path, before.value()->st_mode);
    }
    if (!before.value()) {
        if (create == Create::No) {
            return std::optional<HistoryDatabase>();
        }
        if (auto made = StoreFiles::makeFolder(folder); !made.ok()) {
            return made.error();
        }
    }
    auto connection = std::make_unique<Connection>();
    connection->key = key;
    connection->path = path;
    connection->held = hold == Hold::Held;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE |
                      (create == Create::Yes ? SQLITE_OPEN_CREATE : 0);
    const int opened = sqlite3_open_v2(SystemPath::encode(path).constData(), &connection->database,
                                       flags, nullptr);
    HistoryDatabase database(std::move(connection));
    if (opened != SQLITE_OK) {
        if (opened == SQLITE_CANTOPEN_SYMLINK) {
            return FileError{path, StoreFiles::linkReason(), false, true};
        }
        return database.failure(opened);
    }
    // What SQLite opened is the regular file that stood there, or one it made just now.
    const FileResult<std::optional<struct stat>> after = statusOf(path);
    if (!after.ok()) {
        return after.error();
    }
    if (!after.value() || !S_ISREG(after.value()->st_mode)) {
        return after.value() ? strangeFile(path, after.value()->st_mode)
                             : FileError{path, systemReason(ENOENT)};
    }
    if (before.value() && (before.value()->st_dev != after.value()->st_dev ||
                           before.value()->st_ino != after.value()->st_ino)) {
        return FileError{path, tr("another program put a file in its place while it was opened")};
    }
    // A planted database's schema runs nothing of its own, and its pages are never trusted to
    // write over what SQLite keeps of its own.
    sqlite3_db_config(database.handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(database.handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(database.handle(), int(FileLock::wait().count()));
    // A commit truncates the journal and syncs it (full): durable once it returns, which a
    // deleted journal is not until its folder is synced.
    if (auto set = database.exec("PRAGMA synchronous=FULL; PRAGMA journal_mode=TRUNCATE;");
        !set.ok()) {
        return set.error();
    }
    if (hold == Hold::Held) {
        // The lock is taken now and kept: exclusive mode lets it go only with the connection.
        if (auto held = database.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
            !held.ok()) {
            return held.error();
        }
        // The holder this waited for may have removed the history (forgotten, or a store made
        // for a change that wrote nothing): the lock then guards a file no name leads to, and the
        // history is opened again at its path.
        const FileResult<std::optional<struct stat>> locked = statusOf(path);
        if (!locked.ok()) {
            return locked.error();
        }
        if (!locked.value() || locked.value()->st_dev != after.value()->st_dev ||
            locked.value()->st_ino != after.value()->st_ino) {
            { const HistoryDatabase released(std::move(database)); }
            return openAt(key, folder, hold, create);
        }
    }
    return std::optional<HistoryDatabase>(std::move(database));
}
