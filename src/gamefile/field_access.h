#pragma once

#include "gamefile/field.h"
#include "gamefile/file_error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The per-field procedures every text screen uses: each is one opening of the game file.

// Opens the file, reads the field's n bytes at its read position, closes the file.
FileResult<QString> LoadFieldText(const QString& gameFilePath, const Field& field);

// Opens the file, writes the field's blank (n spaces) at every position, then the text at
// every position, in the field's order, and closes the file. The text must fit the field and
// the code page; every position is checked against the file's length before the first byte
// is written, so a field is never half-written because the file shrank.
FileResult<> SaveFieldText(const QString& gameFilePath, const Field& field, const QString& text);

// One write of saving a field: bytes at a position.
struct FieldWrite {
    FilePos position;
    QByteArray bytes;
};

// Why text cannot be saved into field, or nothing when it can: a character outside the code
// page, or more characters than the field's width.
std::optional<QString> fieldTextProblem(const Field& field, const QString& text);

// The writes that save text into field, in the order SaveFieldText makes them: the field's blank
// at every position, then the text at every position. The text must have no fieldTextProblem.
QList<FieldWrite> fieldTextWrites(const Field& field, const QString& text);

// The file's bytes as SaveFieldText leaves them after saving text into field, for a Save that
// records what it will write before it writes; nothing where SaveFieldText would refuse (a text
// that does not fit the field or the code page, a position past the file's end) and write
// nothing.
std::optional<QByteArray> withFieldText(const QByteArray& bytes, const Field& field,
                                        const QString& text);
