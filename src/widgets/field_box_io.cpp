#include "widgets/field_box_io.h"

#include "gamefile/field_access.h"
#include "widgets/field_box.h"

FileResult<> LoadFieldText(const QString& gameFilePath, const Field& field, FieldBox& box,
                           BoxKind kind) {
    FileResult<QString> text = LoadFieldText(gameFilePath, field);
    if (!text.ok()) {
        return text.error();
    }
    box.setFieldText(BoxText::loaded(text.value(), field.width, kind));
    return {};
}
