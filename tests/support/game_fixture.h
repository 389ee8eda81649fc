#pragma once

#include "gamefile/file_pos.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// An Edition16 game file (1,407,137 bytes) in a temporary folder: deterministic filler bytes,
// zero bytes among them, with known texts at the positions the screens use. A test acts on it
// and compares the whole file with the bytes it expects, so a stray write anywhere shows.
class GameFixture {
public:
    explicit GameFixture(const QString& fileName = QStringLiteral("tc2e.exe"));
    // Drops the history of the fixture's path with its folder: a history left of a path that is
    // gone would take the next fixture of the same bytes for the file moved.
    ~GameFixture();
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    QString path() const { return path_; }
    QString folder() const { return folder_.path(); }

    // The bytes the file was created with.
    const QByteArray& original() const { return original_; }
    // The bytes the file holds now.
    QByteArray current() const;

    // Puts bytes into the file (and into original()) before the test acts.
    void place(FilePos position, const QByteArray& bytes);
    // The file cut to length bytes, as if another program had shortened it.
    void truncate(qint64 length);

    // The Edition16 contents every fixture starts from.
    static QByteArray edition16Bytes();

private:
    QTemporaryDir folder_;
    QString path_;
    QByteArray original_;
};

// A copy of bytes with replacement put at position: the file a test expects.
QByteArray withBytes(QByteArray bytes, FilePos position, const QByteArray& replacement);

// Empty when the two are equal; else where and how they first differ, for QVERIFY2.
QByteArray firstDifference(const QByteArray& actual, const QByteArray& expected);

// Writes bytes to a new file at path.
void writeFile(const QString& path, const QByteArray& bytes);

// The bytes of the file at path; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

#define COMPARE_FILE(actual, expected)                                        \
    do {                                                                      \
        const QByteArray difference_ = firstDifference((actual), (expected)); \
        QVERIFY2(difference_.isEmpty(), difference_.constData());             \
    } while (false)
