#pragma once

#include "gamefile/field.h"
#include "gamefile/file_error.h"
#include "gamefile/partial_write.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class FieldBox;

// One text box of a screen and the field it shows, named by the label the user sees beside
// it, so a failure can say which fields were saved.
struct FieldRow {
    QString label;
    Field field;
    FieldBox* box = nullptr;
};

// Loads every row in table order, one opening of the file each; stops at the first failure.
FileResult<> LoadFieldRows(const QString& gameFilePath, const QList<FieldRow>& rows);

// Saves every row in table order with SaveFieldText, calling afterSaved after each row that
// was written; stops at the first failure and says which rows were written.
std::optional<PartialWrite> SaveFieldRows(
    const QString& gameFilePath, const QList<FieldRow>& rows,
    const std::function<void(const FieldRow&)>& afterSaved = {});
