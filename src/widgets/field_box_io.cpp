/*
 * Reads one field, adapts its text to the kind of box and shows it; a failed read leaves the box
 * untouched.
 */
#include "widgets/field_box_io.h"

#include "gamefile/field_access.h"
#include "widgets/field_box.h"

FileResult<QString> LoadFieldText(const QString& gameFilePath, const Field& field, FieldBox& box,
                                  BoxKind kind) {
    FileResult<QString> text = LoadFieldText(gameFilePath, field);
    if (!text.ok()) {
        return text.error();
    }
    const QString loaded = BoxText::loaded(text.value(), field.width, kind);
    box.setFieldText(loaded);
    // LoadFieldRows() keeps this text to detect later changes.
    return loaded;
}
