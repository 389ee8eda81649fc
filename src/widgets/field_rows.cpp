#include "widgets/field_rows.h"

#include "gamefile/field_access.h"
#include "widgets/field_box.h"
#include "widgets/field_box_io.h"

#include <QCoreApplication>
#include <QDir>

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

std::optional<SaveFailure> SaveFieldRows(const QString& gameFilePath, const QList<FieldRow>& rows,
                                         const std::function<void(const FieldRow&)>& afterSaved) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const FieldRow& row = rows.at(i);
        if (auto saved = SaveFieldText(gameFilePath, row.field, row.box->fieldText());
            !saved.ok()) {
            SaveFailure failure{saved.error(), {}, {}};
            for (qsizetype j = 0; j < rows.size(); ++j) {
                (j < i ? failure.saved : failure.notSaved).append(rows.at(j).label);
            }
            return failure;
        }
        if (afterSaved) {
            afterSaved(row);
        }
    }
    return std::nullopt;
}

QString SaveFailure::prompt() const {
    QString prompt = tr("The changes could not all be saved to the game file.\n\n"
                        "File: %1\nReason: %2\n\n")
                         .arg(QDir::toNativeSeparators(error.path), error.reason);
    prompt += saved.isEmpty()
                  ? tr("Nothing was saved.")
                  : tr("Saved before the failure: %1").arg(saved.join(QStringLiteral(", ")));
    // The field being saved when the failure came may hold its blank, or part of its text.
    QStringList notSavedNamed = notSaved;
    notSavedNamed.first() += tr(" (may be partly written)");
    prompt +=
        QStringLiteral("\n") + tr("Not saved: %1").arg(notSavedNamed.join(QStringLiteral(", ")));
    prompt +=
        QStringLiteral("\n\n") + tr("Your texts are still on the screen, so you can try again.");
    return prompt;
}

QString loadFailurePrompt(const FileError& error) {
    return tr("The game file could not be read, so this screen was not opened.\n\n"
              "File: %1\nReason: %2")
        .arg(QDir::toNativeSeparators(error.path), error.reason);
}
