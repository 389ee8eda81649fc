#pragma once

#include "gamefile/box_text.h"
#include "gamefile/field.h"
#include "gamefile/file_error.h"
#include "gamefile/partial_write.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FieldBox;
class QWidget;

// One text box of a screen and the field it shows, named by the label the user sees beside
// it, so a failure can say which fields were saved.
struct FieldRow {
    QString label;
    Field field;
    FieldBox* box = nullptr;
    BoxKind kind = BoxKind::Line;
    // The field text the box was given when the screen read the file, so a Save can tell a box
    // the user left alone from one they edited; none while that is not known (before the
    // screen read the file, or after a write of the field stopped part-way).
    std::optional<QString> loaded = std::nullopt;
};

// Loads every row in table order, one opening of the file each, and remembers what each box was
// given; stops at the first failure.
FileResult<> LoadFieldRows(const QString& gameFilePath, QList<FieldRow>& rows);

// What a screen's Save did.
struct RowsSaved {
    // Nothing was written: the file could not be read, or its history is damaged.
    std::optional<FileError> refused;
    // A write stopped part-way: which rows were written and which were not.
    std::optional<PartialWrite> failure;
    // The writes are in the file, but the step that records them is not in its history.
    std::optional<FileError> notRecorded;
    // The labels of the rows the user edited whose field had been changed elsewhere since the
    // screen read it: written over.
    QStringList overwritten;
};

// Saves the rows in table order with SaveFieldText, one opening each, as one step of the game
// file's history made by cause (the screen's window title), calling afterSaved after each row
// that was written. The file as it is now is read first: a row whose box the user left alone
// but whose field was changed elsewhere since the screen read it is left as it is in the file;
// every other row is written. Stops at the first failure, recording what was written.
RowsSaved SaveFieldRows(const QString& gameFilePath, QList<FieldRow>& rows, const QString& cause,
                        const std::function<void(const FieldRow&)>& afterSaved = {});

// Tells the user how a Save went: a refusal or a failure as a warning, after which the screen
// stays open with its boxes as they are; else confirmation, followed by the fields that were
// written over. Whether the Save went through.
bool reportRowsSaved(QWidget* screen, const RowsSaved& saved, const QString& confirmation);
