#include "widgets/field_rows.h"

#include "gamefile/field_access.h"
#include "widgets/field_box.h"
#include "widgets/field_box_io.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FieldRows", text);
}

}  // namespace

FileResult<> LoadFieldRows(const QString& gameFilePath, const QList<FieldRow>& rows) {
    for (const FieldRow& row : rows) {
        if (auto loaded = LoadFieldText(gameFilePath, row.field, *row.box); !loaded.ok()) {
            return loaded;
        }
    }
    return {};
}

std::optional<PartialWrite> SaveFieldRows(const QString& gameFilePath, const QList<FieldRow>& rows,
                                          const std::function<void(const FieldRow&)>& afterSaved) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const FieldRow& row = rows.at(i);
        if (auto saved = SaveFieldText(gameFilePath, row.field, row.box->fieldText());
            !saved.ok()) {
            QStringList labels;
            for (const FieldRow& each : rows) {
                labels.append(each.label);
            }
            return PartialWrite::stoppedAt(
                PartialWrite::Wording::Texts,
                tr("The changes could not all be saved to the game file."), saved.error(), labels,
                i);
        }
        if (afterSaved) {
            afterSaved(row);
        }
    }
    return std::nullopt;
}
