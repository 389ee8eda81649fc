#pragma once

#include "fields/field_catalogue.h"
#include "fields/field_values.h"
#include "mods/mod.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

struct InjurySlot;

// How a mod names fields and their values, and which bytes of the game file an entry covers.
namespace Mods {

// The fields a mod may name, and how it names them (field_values.h).
using ::modField;
using ::modFields;
using ::modKey;
// An entry that sets the field to newValue, from oldValue when given.
ModEntry fieldEntry(const CatalogueField& field, const QString& newValue,
                    const std::optional<QString>& oldValue = std::nullopt);

// The field's value in the game file, as a mod writes it: the text its box shows (without the
// spaces the screens write after a shorter text), the injury state, or the wage limit's name.
QString valueIn(QByteArrayView game, const CatalogueField& field);
// Why value cannot be a value of the field, or an empty text when it can.
QString valueProblem(const CatalogueField& field, const QString& value);
// Whether the game file holds the value: for a text, what its box would show, or the bytes
// writing it would leave (the blank's spaces after a shorter text); for an injury
// slot, its byte; for the wage limit, what its screen says is set (or its raw bytes).
bool holdsValue(QByteArrayView game, const CatalogueField& field, const QString& value);

// The injury slot of an injury field (field_values.h), and the byte an injury state stands for.
using ::slotOf;
std::optional<char> injuryByte(const InjurySlot& slot, const QString& state);

// "0x13F2A0": how a mod names a raw entry's offset (0-based); and back.
QString offsetName(qint64 offset);
std::optional<qint64> offsetFromName(const QString& name);
// "41420a": a raw entry's bytes as hexadecimal digits; and back (an even, non-zero number of
// digits and nothing else).
QString hexDigits(QByteArrayView bytes);
// The value an entry brings, and the one it expects when it names one, as the mod file writes
// them: hexadecimal digits for raw bytes.
QString broughtValue(const ModEntry& entry);
std::optional<QString> expectedValue(const ModEntry& entry);
std::optional<QByteArray> bytesFromDigits(const QString& digits);

// A run of bytes of the game file: offset 0-based.
struct ByteRange {
    qint64 offset = 0;
    qint64 length = 0;
    qint64 end() const { return offset + length; }
};
// Every byte the field's writing reaches: each write position times its width.
QList<ByteRange> regionOf(const CatalogueField& field);
// Every byte the entry's writing reaches.
QList<ByteRange> regionOf(const ModEntry& entry);

// The field whose written bytes hold the offset (the first in catalogue order where fields
// share bytes), or nullptr for a byte outside every field.
const CatalogueField* fieldAt(qint64 offset);

}  // namespace Mods
