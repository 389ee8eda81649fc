#include "mods/mod_values.h"

#include "gamefile/code_page.h"
#include "gamefile/edition.h"
#include "mods/game_edits.h"
#include "patches/injury_slots.h"
#include "patches/wage_limit.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <vector>

namespace Mods {

namespace {

const QString kInjured = QStringLiteral("injured");
const QString kRemoved = QStringLiteral("removed");
const QString kWageKey = QStringLiteral("wageLimit");

QString tr(const char* text) {
    return QCoreApplication::translate("ModValues", text);
}

// The bytes from offset on, as many of length as the file holds.
QByteArray bytesAt(QByteArrayView game, qint64 offset, qint64 length) {
    if (offset >= game.size()) {
        return {};
    }
    return game.sliced(offset, std::min(length, game.size() - offset)).toByteArray();
}

QString hexByte(char byte) {
    return QStringLiteral("0x%1").arg(quint8(byte), 2, 16, QLatin1Char('0'));
}

QString wageName(QByteArrayView game) {
    const WageValues values = wageValuesIn(game);
    const QString caption = wageLimitCaption(values);
    for (const WageChoice& choice : kWageChoices) {
        if (caption == choice.setCaption) {
            return QString::fromLatin1(choice.name);
        }
    }
    return QStringLiteral("0x") + QString::fromLatin1(values.current.toHex());
}

QString injuryState(const InjurySlot& slot, char byte) {
    if (byte == '\0') {
        return kRemoved;
    }
    return byte == slot.restoreByte ? kInjured : hexByte(byte);
}

bool isModKind(FieldKind kind) {
    return kind == FieldKind::Text || kind == FieldKind::InjurySlot || kind == FieldKind::WageLimit;
}

// For each byte of the game file, the index into modFields() of the field that owns it, or -1.
const std::vector<qint16>& fieldOwners() {
    static const std::vector<qint16> owners = [] {
        std::vector<qint16> built(std::size_t(kEdition16Length), -1);
        const QList<const CatalogueField*> fields = modFields();
        for (qsizetype index = 0; index < fields.size(); ++index) {
            for (const ByteRange& range : regionOf(*fields.at(index))) {
                for (qint64 at = range.offset; at < range.end() && at < kEdition16Length; ++at) {
                    if (built[std::size_t(at)] < 0) {
                        built[std::size_t(at)] = qint16(index);
                    }
                }
            }
        }
        return built;
    }();
    return owners;
}

}  // namespace

QList<const CatalogueField*> modFields() {
    static const QList<const CatalogueField*> fields = [] {
        QList<const CatalogueField*> found;
        for (const CatalogueField& field : fieldCatalogue()) {
            if (isModKind(field.kind) && field.file == FieldFile::Game) {
                found.append(&field);
            }
        }
        return found;
    }();
    return fields;
}

const CatalogueField* modField(const QString& key) {
    for (const CatalogueField* field : modFields()) {
        if (modKey(*field) == key) {
            return field;
        }
    }
    return nullptr;
}

QString modKey(const CatalogueField& field) {
    return field.kind == FieldKind::WageLimit ? kWageKey : field.key();
}

EntryKind entryKindOf(const CatalogueField& field) {
    switch (field.kind) {
        case FieldKind::InjurySlot:
            return EntryKind::Injury;
        case FieldKind::WageLimit:
            return EntryKind::WageLimit;
        default:
            return EntryKind::Text;
    }
}

QString valueIn(QByteArrayView game, const CatalogueField& field) {
    switch (field.kind) {
        case FieldKind::InjurySlot: {
            const InjurySlot& slot = slotOf(field);
            const QByteArray held = bytesAt(game, slot.position.offset(), 1);
            return injuryState(slot, held.isEmpty() ? '\0' : held.at(0));
        }
        case FieldKind::WageLimit:
            return wageName(game);
        default: {
            const QByteArray bytes =
                bytesAt(game, field.field.readPosition.offset(), field.field.width);
            return field.boxText(CodePage::decode(bytes));
        }
    }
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
        default:
            return textEditProblem(field, value);
    }
}

bool holdsValue(QByteArrayView game, const CatalogueField& field, const QString& value) {
    switch (field.kind) {
        case FieldKind::InjurySlot: {
            const InjurySlot& slot = slotOf(field);
            const QByteArray held = bytesAt(game, slot.position.offset(), 1);
            return !held.isEmpty() && injuryByte(slot, value) == held.at(0);
        }
        case FieldKind::WageLimit: {
            const std::optional<WageEdit> wage = wageEditFromName(value);
            if (wage && wage->choice) {
                return wageLimitCaption(wageValuesIn(game)) == wage->choice->setCaption;
            }
            return wage &&
                   bytesAt(game, field.field.readPosition.offset(), kWageValueWidth) == wage->value;
        }
        default:
            return valueIn(game, field) == value;
    }
}

const InjurySlot& slotOf(const CatalogueField& field) {
    const QList<InjurySlot>& all = injurySlots();
    return *std::ranges::find_if(
        all, [&](const InjurySlot& slot) { return slot.position == field.field.readPosition; });
}

std::optional<char> injuryByte(const InjurySlot& slot, const QString& state) {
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
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

std::optional<qint64> offsetFromName(const QString& name) {
    if (!name.startsWith(QLatin1String("0x")) || name.size() < 3 || name.size() > 2 + 12) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 offset = name.mid(2).toLongLong(&ok, 16);
    const bool digitsOnly = std::ranges::all_of(name.mid(2), [](QChar c) {
        return c.unicode() < 128 && std::isxdigit(static_cast<unsigned char>(c.unicode()));
    });
    return ok && digitsOnly ? std::optional(offset) : std::nullopt;
}

QString hexDigits(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toHex());
}

std::optional<QByteArray> bytesFromDigits(const QString& digits) {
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
    for (FilePos position : field.field.positions) {
        region.append({position.offset(), field.field.width});
    }
    return region;
}

QList<ByteRange> regionOf(const ModEntry& entry) {
    if (entry.kind == EntryKind::Raw) {
        return {{entry.offset, entry.newBytes.size()}};
    }
    return regionOf(*entry.field);
}

const CatalogueField* fieldAt(qint64 offset) {
    if (offset < 0 || offset >= kEdition16Length) {
        return nullptr;
    }
    const qint16 owner = fieldOwners()[std::size_t(offset)];
    return owner < 0 ? nullptr : modFields().at(owner);
}

}  // namespace Mods
