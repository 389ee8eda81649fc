#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

// One prepared statement of the history's database, finalized when it goes. The columns are read
// by index, in the order the statement names them.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // SQLITE_OK when the statement was prepared, else why not.
    int prepared() const { return prepared_; }

    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bind(int index, const QString& text);
    SqliteStatement& bind(int index, const QByteArray& blob);

    // SQLITE_ROW, SQLITE_DONE or the failure.
    int step();
    // Makes the statement ready to run again, its bindings kept until bound anew.
    void reset();
    // Steps a statement that returns no row: SQLITE_DONE, or the failure.
    int run();

    qint64 integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepared_ = SQLITE_OK;
};
