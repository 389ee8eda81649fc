#pragma once

#include "gamefile/box_text.h"
#include "gamefile/field.h"
#include "gamefile/file_error.h"

class FieldBox;

// LoadFieldText into a box: one opening of the game file, the field read at its read
// position and put into the box as a box of its kind shows it (BoxText::loaded). Gives the field
// text the box was given.
FileResult<QString> LoadFieldText(const QString& gameFilePath, const Field& field, FieldBox& box,
                                  BoxKind kind = BoxKind::Line);
