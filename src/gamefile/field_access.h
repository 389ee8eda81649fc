#pragma once

#include "field.h"
#include "file_error.h"

#include <QString>

// The per-field procedures every text screen uses: each is one opening of the game file.

// Opens the file, reads the field's n bytes at its read position, closes the file.
FileResult<QString> LoadFieldText(const QString& gameFilePath, const Field& field);

// Opens the file, writes the field's blank (n spaces) at every position, then the text at
// every position, in the field's order, and closes the file. The text must fit the field and
// the code page; every position is checked against the file's length before the first byte
// is written, so a field is never half-written because the file shrank.
FileResult<> SaveFieldText(const QString& gameFilePath, const Field& field, const QString& text);
