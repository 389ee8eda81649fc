#pragma once

#include "gamefile/file_error.h"
#include "gamefile/file_pos.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// The game program file, opened for reading and writing (never created) for the reads or
// writes of one field, and closed again before the user can act. While it is open it holds the
// lock every Korvane takes on a game file, so no whole-file replace falls in between. Every read
// and write is checked against the file's current length, so nothing reaches past its end: a file
// that shrank since it was chosen gives an error, never a longer file.
class GameFile {
public:
    explicit GameFile(QString path);
    ~GameFile();
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;

    FileResult<> open();
    void close();

    FileResult<QString> ReadFieldText(FilePos position, int width);
    FileResult<QByteArray> ReadFieldBytes(FilePos position, int width);
    FileResult<> WriteFieldBytes(FilePos position, const QByteArray& bytes);

    // Whether width bytes at position lie inside the file as it is now.
    FileResult<> checkRange(FilePos position, qint64 width) const;

    const QString& path() const { return path_; }

private:
    FileError failure(const QString& reason) const;

    QString path_;
    std::unique_ptr<QFile> file_;
};

// Why a text cannot be written: it holds a character outside the game's code page.
QString unwritableTextReason(const QString& text);
