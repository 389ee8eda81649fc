#pragma once

#include "gamefile/file_error.h"

#include <QString>

#include <memory>
#include <optional>

struct sqlite3;

// The connection to one game file's history database (StoreLayout::databaseOf). It is opened
// without following a link, and only where a regular file (or nothing, to make one) stands. Held,
// it is the store's lock for the game file: opened in SQLite's exclusive locking mode with its
// lock taken at once, it keeps every other Korvane out until it closes, through every commit, so
// that a writer's step is durable before the file it records is replaced and nothing falls in
// between. Another opening waits for a held one for FileLock::wait(), then says the history is in
// use by another program. Within this process, a history read while the connection is held reads
// through it (heldFor).
class HistoryDatabase {
public:
    enum class Hold { Reading, Held };
    enum class Create { No, Yes };

    // Nothing when no database stands there and none is to be made.
    static FileResult<std::optional<HistoryDatabase>> open(const QString& key, Hold hold,
                                                           Create create);
    // The database of the game folder named, for reading, whichever game file its record names;
    // nothing when none stands there.
    static FileResult<std::optional<HistoryDatabase>> readIn(const QString& folder);
    // The held connection of this process for the game file at key, if there is one.
    static HistoryDatabase* heldFor(const QString& key);

    HistoryDatabase(HistoryDatabase&& other) noexcept;
    HistoryDatabase& operator=(HistoryDatabase&& other) noexcept;
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;
    ~HistoryDatabase();

    sqlite3* handle() const;
    const QString& path() const;
    const QString& key() const;

    // Runs statements that return nothing.
    FileResult<> exec(const char* sql);
    // The error for a result code of this connection: damage where SQLite finds the file is no
    // sound database, "in use" where another program holds it.
    FileError failure(int code) const;

private:
    struct Connection;
    explicit HistoryDatabase(std::unique_ptr<Connection> connection);
    static FileResult<std::optional<HistoryDatabase>> openAt(const QString& key,
                                                             const QString& folder, Hold hold,
                                                             Create create);
    std::unique_ptr<Connection> connection_;
};
