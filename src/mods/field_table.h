#pragma once

#include "fields/field_catalogue.h"
#include "fields/value_sources.h"

#include <QByteArrayView>
#include <QDir>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Every field of the catalogue with what it holds: one table for the Patch Creator's Fields part
// and the tool's "show --all" alike, so that both list the same fields with the same values.
namespace Mods {

struct FieldRow {
    const CatalogueField* field = nullptr;
    // The value now, as a mod writes it: a text as its box shows it (without the screens'
    // spaces after a shorter text), an injury state, the wage limit's name; a wage reference
    // value as its two bytes "0x1234"; a saved game's name as the renamer's box shows it.
    QString now;
    // The value in the kept original, the same way; none without a kept original, and none
    // for a saved game's name, which lies in an index file the original does not hold.
    std::optional<QString> original;
    // Bytes a text or a saved game's name may still grow by: the field's width less the bytes
    // its value takes. None for injuries and the wage values.
    std::optional<int> roomLeft;
    // The step of the history that set the value now, with the mod or patch that brought it.
    std::optional<ValueSource> source;

    // The value differs from the original's. Padding alone (what follows the text: the
    // screens' spaces, zero bytes) is no difference, as values are compared as a mod writes
    // them.
    bool changed() const { return original.has_value() && *original != now; }
    // The table may change it: a text, an injury slot or the wage limit, all in the game file.
    bool editable() const;
};

// What the rows are made from.
struct FieldTableInput {
    QByteArrayView game;                     // the game file now
    std::optional<QByteArrayView> original;  // its kept original, when there is one
    QHash<QString, ValueSource> sources;     // valueSources of its history, by field key
    QHash<QString, QString> savedGameNames;  // by field key; a name not given shows empty
};

// One row for every field of the catalogue, in the catalogue's order.
QList<FieldRow> fieldTable(const FieldTableInput& input);

// How the table names the field: as mods and the tool's commands name it ("english.Text5",
// "injuries.Command6", "wageLimit"); a wage reference value, which nothing writes, "-".
QString rowKey(const CatalogueField& field);

// The bytes a text takes in its field (its line breaks as the field writes them), or nullopt
// when a character cannot be written in the game's code page.
std::optional<int> textBytes(const CatalogueField& field, const QString& boxText);

// "0x13F2A0, 0x13F3A0": the field's write positions as hexadecimal offsets from 0, or for a
// value only read, its read position.
QString fieldOffsets(const CatalogueField& field);

// The saved games' names in the index files of folder, by field key: a missing index file gives
// empty names. A folder that cannot be listed or a file that cannot be read is a failure.
FileResult<QHash<QString, QString>> savedGameNames(const QDir& folder);

}  // namespace Mods
