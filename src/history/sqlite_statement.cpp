/*
 * Wraps one SQLite statement from preparing to finalizing. A failure to prepare is not thrown but
 * kept, and comes back from each step or run. Values are bound first, then the statement is
 * stepped, and the columns are read while a row stands; reset comes before running it again.
 */
#include "history/sqlite_statement.h"

// statement_ must stay declared before prepared_: members are initialized in that order, and the
// other way round the default nullptr would overwrite the handle just prepared.
SqliteStatement::SqliteStatement(sqlite3* database, const char* sql)
    : prepared_(sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr)) {}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

// Parameters count from 1, whereas the columns read below count from 0.
SqliteStatement& SqliteStatement::bind(int index, qint64 value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT has SQLite copy the text at once, as utf8 is gone when this returns.
    sqlite3_bind_text(statement_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QByteArray& blob) {
    // An empty blob is a blob all the same, never NULL.
    sqlite3_bind_blob(statement_, index, blob.isEmpty() ? "" : blob.constData(), int(blob.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

int SqliteStatement::step() {
    // Gives the reason preparing failed, which stepping a null statement would hide behind
    // SQLITE_MISUSE.
    if (prepared_ != SQLITE_OK) {
        return prepared_;
    }
    return sqlite3_step(statement_);
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
}

int SqliteStatement::run() {
    const int result = step();
    return result == SQLITE_ROW ? SQLITE_DONE : result;
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

QString SqliteStatement::text(int column) const {
    // The text is fetched before its length: fetching may convert the value to UTF-8, and the byte
    // count must be that of the converted text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement_, column));
}

QByteArray SqliteStatement::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return QByteArray(data, sqlite3_column_bytes(statement_, column));
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}
