/*
 * Makes the table's rows in one walk over the catalogue, reading values from the game's bytes, or
 * for saved games from the names that savedGameNames gathers beforehand. A row points to its
 * catalogue field, so the catalogue must outlive the rows. Saved names are looked up by the
 * field's own key, but the history's sources by modKey.
 */
#include "mods/field_table.h"

#include "fields/saved_game_index.h"
#include "fields/wage_limit.h"
#include "gamefile/code_page.h"
#include "mods/mod_values.h"

#include <algorithm>

namespace Mods {

namespace {

// A wage reference value is only read: its two bytes as they stand.
QString referenceValue(QByteArrayView game, const CatalogueField& field) {
    const qint64 offset = field.field.readPosition.offset();
    // A game that ends before the value gives an empty string, and one that ends inside it gives
    // the bytes there are: for width 2 at offset 100 in a game of 101 bytes, one byte, so "0x" and
    // two digits. Without these limits sliced would be asked for bytes past the end.
    if (offset >= game.size()) {
        return {};
    }
    const QByteArrayView bytes =
        game.sliced(offset, std::min<qint64>(field.field.width, game.size() - offset));
    return QStringLiteral("0x") + QString::fromLatin1(bytes.toByteArray().toHex());
}

QString gameValue(QByteArrayView game, const CatalogueField& field) {
    return field.kind == FieldKind::WageReference ? referenceValue(game, field)
                                                  : valueIn(game, field);
}

bool hasRoom(const CatalogueField& field) {
    return field.kind == FieldKind::Text || field.kind == FieldKind::SavedGameName;
}

}  // namespace

bool FieldRow::editable() const {
    return field->file == FieldFile::Game && field->kind != FieldKind::WageReference;
}

QString rowKey(const CatalogueField& field) {
    return field.kind == FieldKind::WageReference ? QStringLiteral("-") : modKey(field);
}

std::optional<int> textBytes(const CatalogueField& field, const QString& boxText) {
    // The encoded text is used only to learn whether every character can be written; the count
    // below is taken from the box's text.
    if (!CodePage::encode(field.fieldText(boxText))) {
        return std::nullopt;
    }
    return BoxText::byteLength(boxText, field.lines());
}

QList<FieldRow> fieldTable(const FieldTableInput& input) {
    QList<FieldRow> rows;
    rows.reserve(fieldCatalogue().size());
    for (const CatalogueField& field : fieldCatalogue()) {
        FieldRow row;
        row.field = &field;
        if (field.file == FieldFile::Game) {
            row.now = gameValue(input.game, field);
            if (input.original) {
                row.original = gameValue(*input.original, field);
            }
        } else {
            row.now = input.savedGameNames.value(field.key());
        }
        if (hasRoom(field)) {
            // A text of 12 bytes in a field 20 wide leaves 8, and an empty one leaves the whole
            // width.
            row.roomLeft = field.field.width - textBytes(field, row.now).value_or(0);
        }
        // The history names a field as mods do: the wage limit as "wageLimit".
        if (const auto source = input.sources.constFind(modKey(field));
            source != input.sources.constEnd()) {
            row.source = *source;
        }
        rows.append(std::move(row));
    }
    return rows;
}

QString fieldOffsets(const CatalogueField& field) {
    QStringList offsets;
    for (FilePos position : field.field.positions) {
        offsets.append(hexPosition(position));
    }
    if (offsets.isEmpty()) {
        offsets.append(hexPosition(field.field.readPosition));
    }
    return offsets.join(QStringLiteral(", "));
}

FileResult<QHash<QString, QString>> savedGameNames(const QDir& folder) {
    QHash<QString, QString> names;
    for (const SavedGameIndex* index : kSavedGameIndexes) {
        const FileResult<QStringList> read = ReadSavedGameNames(folder, *index);
        // One unreadable index fails the whole call, so names already gathered from another index
        // are dropped and never pass for a complete set.
        if (!read.ok()) {
            return read.error();
        }
        for (const CatalogueField& field : fieldCatalogue()) {
            // Edition 16 goes with SavedGames16 and any other with SavedGames8, so each name field
            // is filled only from the index of its own file.
            if (field.kind != FieldKind::SavedGameName ||
                field.file !=
                    (index->edition == 16 ? FieldFile::SavedGames16 : FieldFile::SavedGames8)) {
                continue;
            }
            // The box's place in boxNames is also the place of its name in the list just read, so
            // both must keep the same order. The box must occur in boxNames: otherwise find gives
            // the array's length, which is no entry's index.
            const qsizetype entry =
                std::ranges::find(index->boxNames, field.box) - std::begin(index->boxNames);
            names.insert(field.key(), field.boxText(read.value().at(entry)));
        }
    }
    return names;
}

}  // namespace Mods
