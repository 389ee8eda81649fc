#include "fields/step_changes.h"

#include "fields/change_list.h"
#include "fields/field_catalogue.h"
#include "fields/text_padding.h"
#include "gamefile/file_pos.h"

#include <QCoreApplication>
#include <QStringList>

QList<StepChange> stepChanges(QByteArrayView before, QByteArrayView after,
                              const QHash<QString, QString>& sourceByKey) {
    return stepChangesOf(listChanges(before, after), before, after, sourceByKey);
}

QList<StepChange> stepChangesOf(const QList<Change>& listed, QByteArrayView before,
                                QByteArrayView after, const QHash<QString, QString>& sourceByKey) {
    // A screen's Save pads every field of its screen with spaces: a field the user did not touch
    // that held zero bytes after its text is no change of theirs.
    QHash<QString, const CatalogueField*> texts;
    for (const CatalogueField& field : knownTextFields()) {
        texts.insert(field.key(), &field);
    }
    QList<StepChange> named;
    for (const Change& change : listed) {
        const CatalogueField* text = texts.value(change.key);
        if (text && differsOnlyInPadding(before, after, *text)) {
            continue;
        }
        named.append({change.key, change.text, sourceByKey.value(change.key)});
    }
    return named;
}

QString rangeName(qint64 offset, qint64 length) {
    QStringList names;
    for (const CatalogueField& field : fieldCatalogue()) {
        if (field.file != FieldFile::Game) {
            continue;
        }
        for (FilePos position : field.field.positions) {
            const qint64 start = position.offset();
            if (start < offset + length && offset < start + field.field.width) {
                const QString name = QStringLiteral("%1 / %2").arg(field.screenTitle, field.label);
                if (!names.contains(name)) {
                    names.append(name);
                }
                break;
            }
        }
    }
    if (names.isEmpty()) {
        return QCoreApplication::translate("StepChanges", "bytes at %1").arg(hexOffset(offset));
    }
    return names.join(QStringLiteral(", "));
}
