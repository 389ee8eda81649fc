/*
 * Turns the differences between two states of the game file into the named entries of a history
 * step, and names a byte range by the fields it touches. stepChanges makes the list and hands it
 * to stepChangesOf, which drops padding-only text changes and reads each remaining value from both
 * states. rangeName needs only the catalogue, not the file's bytes.
 */
#include "fields/step_changes.h"

#include "fields/change_list.h"
#include "fields/field_catalogue.h"
#include "fields/field_values.h"
#include "fields/text_padding.h"
#include "gamefile/file_pos.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

// The bytes a change of no field covers in file, as hexadecimal digits.
QString bytesOf(QByteArrayView file, const Change& change) {
    // The two files may differ in length, so a change can start past the end of the shorter one;
    // that side then has no bytes to show.
    if (change.offset >= file.size()) {
        return QString();
    }
    // Cut at the file's end: a change of 4 bytes at offset 10 in a 12-byte file gives 2 bytes, so
    // four digits.
    return QString::fromLatin1(file.sliced(change.offset)
                                   .first(std::min(change.length, file.size() - change.offset))
                                   .toByteArray()
                                   .toHex());
}

}  // namespace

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
        // Null for a key no mod names; the entry then shows raw bytes instead of a field value.
        const CatalogueField* field = modField(change.key);
        named.append({change.key, change.text, sourceByKey.value(change.key), change.offset,
                      field ? fieldValueIn(before, *field) : bytesOf(before, change),
                      field ? fieldValueIn(after, *field) : bytesOf(after, change)});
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
            // Both ranges exclude their end: a field at 100 of width 20 is touched by one byte at
            // 119, but not by one at 120.
            if (start < offset + length && offset < start + field.field.width) {
                const QString name = QStringLiteral("%1 / %2").arg(field.screenTitle, field.label);
                if (!names.contains(name)) {
                    names.append(name);
                }
                // One touched position is enough, since all positions of a field share its name.
                break;
            }
        }
    }
    if (names.isEmpty()) {
        return QCoreApplication::translate("StepChanges", "bytes at %1").arg(hexOffset(offset));
    }
    return names.join(QStringLiteral(", "));
}
