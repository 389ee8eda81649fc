/*
 * Translates between the names and values a mod writes and the bytes of the game file. Building an
 * entry, checking a value and comparing it with the file each switch on the field's kind: injury
 * slots, the wage limit and texts have rules of their own, while the two kinds a mod cannot name
 * end the program. Raw entries go by offset and hexadecimal digits instead of a field. regionOf
 * lists the bytes a field or an entry reaches; from those ranges a sorted index is built once, on
 * first use, and fieldAt searches it for the field that owns an offset.
 */
#include "mods/mod_values.h"

#include "fields/field_values.h"
#include "fields/injury_slots.h"
#include "fields/wage_limit.h"
#include "gamefile/code_page.h"
#include "gamefile/edition.h"
#include "gamefile/field_access.h"
#include "gamefile/file_pos.h"
#include "mods/game_edits.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cctype>
#include <vector>

namespace Mods {

namespace {

const QString kInjured = QLatin1String(kInjuredState);
const QString kRemoved = QLatin1String(kRemovedState);

QString tr(const char* text) {
    return QCoreApplication::translate("ModValues", text);
}

// Only the fields of modFields() reach an entry; any other is a fault of the program.
[[noreturn]] void notAModField(const CatalogueField& field) {
    // qFatal ends the program, so the switches that finish with this call need no value to return
    // after it. Callers must keep wage references and saved game names away from those functions.
    qFatal("%s is not a field a mod names", qPrintable(field.key()));
}

// The bytes of every field a mod names, sorted by where they start, each with the index into
// modFields() of its field: a few hundred ranges rather than a table of every byte, which
// would cost each run of the tool a 2.8 MB allocation.
struct OwnedRange {
    ByteRange range;
    qint16 owner = -1;
};

struct OwnedRanges {
    std::vector<OwnedRange> sorted;
    // The length of the longest range in sorted, which tells fieldAt how far back a range holding
    // an offset can start.
    qint64 longest = 0;
};

const OwnedRanges& ownedRanges() {
    // Built on the first call and kept for the life of the program. The owners are indexes, so
    // they hold only while modFields() gives the same fields in the same order each time.
    static const OwnedRanges owned = [] {
        OwnedRanges built;
        const QList<const CatalogueField*> fields = modFields();
        for (qsizetype index = 0; index < fields.size(); ++index) {
            for (const ByteRange& range : regionOf(*fields.at(index))) {
                built.sorted.push_back({range, qint16(index)});
                built.longest = std::max(built.longest, range.length);
            }
        }
        std::ranges::stable_sort(built.sorted, {},
                                 [](const OwnedRange& each) { return each.range.offset; });
        return built;
    }();
    return owned;
}

EntryKind entryKindOf(const CatalogueField& field) {
    switch (field.kind) {
        case FieldKind::InjurySlot:
            return EntryKind::Injury;
        case FieldKind::WageLimit:
            return EntryKind::WageLimit;
        case FieldKind::Text:
            return EntryKind::Text;
        case FieldKind::WageReference:
        case FieldKind::SavedGameName:
            break;
    }
    notAModField(field);
}

}  // namespace

ModEntry fieldEntry(const CatalogueField& field, const QString& newValue,
                    const std::optional<QString>& oldValue) {
    ModEntry entry;
    entry.kind = entryKindOf(field);
    entry.field = &field;
    entry.key = modKey(field);
    // Neither value is checked here; valueProblem is what tells whether the field can take
    // newValue.
    entry.newValue = newValue;
    entry.oldValue = oldValue;
    return entry;
}

QString valueIn(QByteArrayView game, const CatalogueField& field) {
    if (std::optional<QString> value = fieldValueIn(game, field)) {
        return *value;
    }
    notAModField(field);
}

QString valueProblem(const CatalogueField& field, const QString& value) {
    switch (field.kind) {
        case FieldKind::InjurySlot:
            return injuryByte(slotOf(field), value)
                       ? QString()
                       : tr("\"%1\" is not a state; use \"injured\", \"removed\" or a byte such "
                            "as \"0x41\"")
                             .arg(value);
        case FieldKind::WageLimit:
            return wageEditFromName(value)
                       ? QString()
                       : tr("must be \"25k\", \"50k\", \"100k\" or two bytes such as \"0x1234\"");
        case FieldKind::Text:
            return textEditProblem(field, value);
        case FieldKind::WageReference:
        case FieldKind::SavedGameName:
            break;
    }
    notAModField(field);
}

bool holdsValue(QByteArrayView game, const CatalogueField& field, const QString& value) {
    switch (field.kind) {
        case FieldKind::InjurySlot: {
            const InjurySlot& slot = slotOf(field);
            const QByteArray held = fieldBytesAt(game, slot.position.offset(), 1);
            // The test for an empty result must come first, as at(0) needs a byte to read. A value
            // that is no state gives an empty optional, which equals no byte, so the answer is
            // then false.
            return !held.isEmpty() && injuryByte(slot, value) == held.at(0);
        }
        case FieldKind::WageLimit: {
            const std::optional<WageEdit> wage = wageEditFromName(value);
            // A named limit such as "50k" is compared by the caption the file's wage values lead
            // to, not byte by byte. Only a value given as raw bytes, such as "0x1234", is compared
            // with the bytes at the read position.
            if (wage && wage->choice) {
                return wageLimitCaption(wageValuesIn(game)) == wage->choice->setCaption;
            }
            return wage && fieldBytesAt(game, field.field.readPosition.offset(), kWageValueWidth) ==
                               wage->value;
        }
        case FieldKind::Text:
            return valueIn(game, field) == value || writingChangesNothing(game, field, value);
        case FieldKind::WageReference:
        case FieldKind::SavedGameName:
            break;
    }
    notAModField(field);
}

std::optional<char> injuryByte(const InjurySlot& slot, const QString& state) {
    // The byte for "injured" differs from slot to slot, while "removed" is zero for every slot.
    // Anything else has to be one byte in hexadecimal, so "removed" and a written zero byte come
    // to the same value.
    if (state == kInjured) {
        return slot.restoreByte;
    }
    if (state == kRemoved) {
        return '\0';
    }
    if (const auto byte = hexValue(state, 1)) {
        return byte->at(0);
    }
    return std::nullopt;
}

QString offsetName(qint64 offset) {
    return hexOffset(offset);
}

std::optional<qint64> offsetFromName(const QString& name) {
    // At least one digit and at most twelve after the "0x": twelve hexadecimal digits are 48 bits,
    // which cannot overflow a qint64.
    if (!name.startsWith(QLatin1String("0x")) || name.size() < 3 || name.size() > 2 + 12) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 offset = name.mid(2).toLongLong(&ok, 16);
    // toLongLong alone would also take a sign or spaces around the number, so each character is
    // checked: "0x-1" is refused here although it converts. isxdigit is given ASCII only, as it is
    // not defined for values beyond an unsigned char.
    const bool digitsOnly = std::ranges::all_of(name.mid(2), [](QChar c) {
        return c.unicode() < 128 && std::isxdigit(static_cast<unsigned char>(c.unicode()));
    });
    return ok && digitsOnly ? std::optional(offset) : std::nullopt;
}

QString hexDigits(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toHex());
}

QString broughtValue(const ModEntry& entry) {
    return entry.kind == EntryKind::Raw ? hexDigits(entry.newBytes) : entry.newValue;
}

std::optional<QString> expectedValue(const ModEntry& entry) {
    // A raw entry gives its old bytes even when there are none, as an empty text; a field's entry
    // gives nothing when it names no old value.
    return entry.kind == EntryKind::Raw ? std::optional(hexDigits(entry.oldBytes)) : entry.oldValue;
}

std::optional<QByteArray> bytesFromDigits(const QString& digits) {
    // fromHex skips characters that are not digits instead of failing, so they have to be found
    // beforehand. "41420a" gives three bytes; "414" is refused for its odd length.
    const bool hex = std::ranges::all_of(digits, [](QChar c) {
        return c.unicode() < 128 && std::isxdigit(static_cast<unsigned char>(c.unicode()));
    });
    if (digits.isEmpty() || digits.size() % 2 != 0 || !hex) {
        return std::nullopt;
    }
    return QByteArray::fromHex(digits.toLatin1());
}

QList<ByteRange> regionOf(const CatalogueField& field) {
    QList<ByteRange> region;
    // A field written at two positions with a width of 8 gives two ranges of 8 bytes, in the order
    // of its positions and not joined even where they touch.
    for (FilePos position : field.field.positions) {
        region.append({position.offset(), field.field.width});
    }
    return region;
}

QList<ByteRange> regionOf(const ModEntry& entry) {
    if (entry.kind == EntryKind::Raw) {
        // The length comes from the new bytes, as those are what is written. An entry of any other
        // kind must have its field set, as fieldEntry does.
        return {{entry.offset, entry.newBytes.size()}};
    }
    return regionOf(*entry.field);
}

const CatalogueField* fieldAt(qint64 offset) {
    const OwnedRanges& owned = ownedRanges();
    // The first range that starts after the offset; those that could hold it all lie before this
    // one.
    auto candidate = std::ranges::upper_bound(
        owned.sorted, offset, {}, [](const OwnedRange& each) { return each.range.offset; });
    // Fields may share bytes: the first field in catalogue order owns them.
    qint16 owner = -1;
    // Walks back until even the longest range would end at or before the offset. With a longest of
    // 30 and offset 115, a range at 110 of length 4 ends at 114 and misses, one at 100 of length
    // 20 holds it, and one at 80 ends the walk, since 80 + 30 is not beyond 115.
    while (candidate != owned.sorted.begin()) {
        --candidate;
        if (candidate->range.offset + owned.longest <= offset) {
            break;
        }
        // A hit does not end the walk: a range that starts earlier may belong to a field that
        // comes earlier in the catalogue.
        if (offset < candidate->range.end() && (owner < 0 || candidate->owner < owner)) {
            owner = candidate->owner;
        }
    }
    return owner < 0 ? nullptr : modFields().at(owner);
}

}  // namespace Mods
