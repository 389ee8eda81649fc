#pragma once

#include "gamefile/field.h"
#include "gamefile/file_error.h"

class FieldBox;

// LoadFieldText into a box: one opening of the game file, the field read at its read
// position and put into the box as one text (so it shows up to its first zero byte).
FileResult<> LoadFieldText(const QString& gameFilePath, const Field& field, FieldBox& box);

// The same read, with the box filled one character at a time (zero bytes skipped).
FileResult<> LoadFieldCharacters(const QString& gameFilePath, const Field& field, FieldBox& box);
