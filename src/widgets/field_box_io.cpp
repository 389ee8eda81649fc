#include "widgets/field_box_io.h"

#include "gamefile/field_access.h"
#include "widgets/field_box.h"

FileResult<> LoadFieldText(const QString& gameFilePath, const Field& field, FieldBox& box) {
    FileResult<QString> text = LoadFieldText(gameFilePath, field);
    if (!text.ok()) {
        return text.error();
    }
    box.setFieldText(text.value());
    return {};
}

FileResult<> LoadFieldCharacters(const QString& gameFilePath, const Field& field, FieldBox& box) {
    FileResult<QString> text = LoadFieldText(gameFilePath, field);
    if (!text.ok()) {
        return text.error();
    }
    box.fillOneCharacterAtATime(text.value());
    return {};
}
