#include "mods/mod_maker.h"

#include "fields/text_padding.h"
#include "fields/wage_limit.h"
#include "mods/entry_write.h"
#include "mods/mod_plan.h"
#include "mods/mod_values.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace Mods {

namespace {

// Equal bytes between two differing runs of one field (or of no field) that still join them
// into one raw entry: fewer entries, each a little longer.
constexpr qint64 kJoinGap = 8;

QString tr(const char* text) {
    return QCoreApplication::translate("ModMaker", text);
}

bool sameOver(QByteArrayView a, QByteArrayView b, const QList<ByteRange>& region) {
    return std::ranges::all_of(region, [&](const ByteRange& range) {
        return a.sliced(range.offset, range.length) == b.sliced(range.offset, range.length);
    });
}

// The values that might give the field's changed bytes: the value as the changed file names
// it and, for the wage limit, its raw bytes too (a named limit copies the file's own
// reference value, which the changed file may have moved).
QStringList candidateValues(QByteArrayView changed, const CatalogueField& field) {
    QStringList values{valueIn(changed, field)};
    if (field.kind == FieldKind::WageLimit) {
        const QString raw =
            QStringLiteral("0x") +
            hexDigits(changed.sliced(field.field.readPosition.offset(), kWageValueWidth));
        if (!values.contains(raw)) {
            values.append(raw);
        }
    }
    return values;
}

class Maker {
public:
    Maker(QByteArrayView original, QByteArrayView changed)
        : changed_(changed),
          working_(original.toByteArray()),
          carried_(std::size_t(original.size()), false) {}

    QList<ModEntry> entries;

    void carryFields() {
        for (const CatalogueField* field : modFields()) {
            const QList<ByteRange> region = regionOf(*field);
            if (!fits(region) || sameOver(working_, changed_, region)) {
                continue;
            }
            for (const QString& value : candidateValues(changed_, *field)) {
                if (valueProblem(*field, value).isEmpty() && tryField(*field, value, region)) {
                    break;
                }
            }
        }
    }

    void carryBytes() {
        const qint64 size = working_.size();
        qint64 at = nextDifference(0);
        while (at < size) {
            const CatalogueField* field = fieldAt(at);
            qint64 end = at + 1;
            for (qint64 next = nextDifference(end); next < size && joins(end, next, field);
                 next = nextDifference(end)) {
                end = next + 1;
            }
            ModEntry entry;
            entry.kind = EntryKind::Raw;
            entry.field = field;
            entry.key = offsetName(at);
            entry.offset = at;
            entry.oldBytes = working_.mid(at, end - at);
            entry.newBytes = changed_.sliced(at, end - at).toByteArray();
            entries.append(entry);
            at = nextDifference(end);
        }
    }

private:
    bool fits(const QList<ByteRange>& region) const {
        return std::ranges::all_of(
            region, [&](const ByteRange& range) { return range.end() <= working_.size(); });
    }

    bool tryField(const CatalogueField& field, const QString& value,
                  const QList<ByteRange>& region) {
        const ModEntry entry = fieldEntry(field, value, valueIn(working_, field));
        if (entryState(working_, entry).status != EntryStatus::Changes) {
            return false;
        }
        QByteArray trial = working_;
        writeEntry(trial, entry);
        if (!sameOver(trial, changed_, region)) {
            return false;
        }
        working_ = trial;
        for (const ByteRange& range : region) {
            std::fill_n(carried_.begin() + range.offset, range.length, true);
        }
        entries.append(entry);
        return true;
    }

    qint64 nextDifference(qint64 from) const {
        qint64 at = from;
        while (at < working_.size() &&
               (working_[at] == changed_[at] || carried_[std::size_t(at)])) {
            ++at;
        }
        return at;
    }

    // Whether the equal bytes from end up to next may join one raw entry: few enough, none
    // carried by a field entry, all of the same field (or of none).
    bool joins(qint64 end, qint64 next, const CatalogueField* field) const {
        if (next - end >= kJoinGap) {
            return false;
        }
        for (qint64 at = end; at <= next; ++at) {
            if (carried_[std::size_t(at)] || fieldAt(at) != field) {
                return false;
            }
        }
        return true;
    }

    QByteArrayView changed_;
    QByteArray working_;
    std::vector<bool> carried_;
};

bool overlaps(const QList<ByteRange>& a, const QList<ByteRange>& b) {
    return std::ranges::any_of(a, [&](const ByteRange& one) {
        return std::ranges::any_of(b, [&](const ByteRange& other) {
            return one.offset < other.end() && other.offset < one.end();
        });
    });
}

// The fields that differ only in their padding, one for each run of bytes: fields of the
// catalogue either share all their bytes (one field on two screens) or none, so putting a left-out
// field's bytes back takes back nothing of another field.
QList<const CatalogueField*> paddingOnlyFields(QByteArrayView original, QByteArrayView changed) {
    QList<const CatalogueField*> leftOut;
    for (const CatalogueField* field : modFields()) {
        const QList<ByteRange> region = regionOf(*field);
        const bool named = std::ranges::any_of(leftOut, [&](const CatalogueField* earlier) {
            return overlaps(region, regionOf(*earlier));
        });
        if (!named && differsOnlyInPadding(original, changed, *field)) {
            leftOut.append(field);
        }
    }
    return leftOut;
}

// Puts into target, for each text field whose text changed but whose bytes are not what writing
// that text gives (a patch made elsewhere pads with zero bytes), the bytes writing it gives: the
// same text, padded as the screens pad it, so the mod names it as a text instead of raw bytes.
void padTextsAsTheScreens(QByteArrayView original, QByteArray& target) {
    for (const CatalogueField* field : modFields()) {
        const QList<ByteRange> region = regionOf(*field);
        if (field->kind != FieldKind::Text ||
            !std::ranges::all_of(region,
                                 [&](const ByteRange& range) {
                                     return range.end() <= target.size();
                                 }) ||
            sameOver(original, target, region)) {
            continue;
        }
        const QString text = valueIn(target, *field);
        if (!valueProblem(*field, text).isEmpty()) {
            continue;
        }
        QByteArray written = target;
        writeEntry(written, fieldEntry(*field, text));
        if (differsOnlyInPadding(target, written, *field)) {
            target = written;
        }
    }
}

}  // namespace

Mod modOfGame(QByteArrayView game, const ModInfo& info) {
    Mod mod{2, info, {}};
    for (const CatalogueField* field : modFields()) {
        mod.entries.append(fieldEntry(*field, valueIn(game, *field)));
    }
    return mod;
}

Result<Mod, ModError> modOfPair(QByteArrayView original, QByteArrayView changed,
                                const ModInfo& info) {
    Result<PairMod, ModError> made = modOfPair(original, changed, info, Padding::Include);
    if (!made.ok()) {
        return made.error();
    }
    return made.value().mod;
}

Result<PairMod, ModError> modOfPair(QByteArrayView original, QByteArrayView changed,
                                    const ModInfo& info, Padding padding, OtherPadding other) {
    if (original.size() != changed.size()) {
        return ModError{ModError::Kind::LengthsDiffer,
                        {{QString(), tr("the two files differ in length (%1 and %2 bytes); a mod "
                                        "changes bytes in place and cannot add or cut any")
                                         .arg(original.size())
                                         .arg(changed.size())}}};
    }
    // The copy the mod is made to give: the changed one with the bytes of every field left out
    // as they were.
    QByteArray target = changed.toByteArray();
    QList<const CatalogueField*> leftOut;
    if (padding == Padding::Leave) {
        leftOut = paddingOnlyFields(original, changed);
        for (const CatalogueField* field : leftOut) {
            for (const ByteRange& range : regionOf(*field)) {
                target.replace(range.offset, range.length,
                               original.sliced(range.offset, range.length).toByteArray());
            }
        }
        if (other == OtherPadding::AsText) {
            padTextsAsTheScreens(original, target);
        }
    }
    Maker maker(original, target);
    maker.carryFields();
    maker.carryBytes();
    Mod mod{2, info, maker.entries};
    const Plan plan = planMods(original.toByteArray(), {{info.name, mod}}, false);
    if (plan.refused() || plan.changed != target) {
        return ModError{ModError::Kind::NotReproduced,
                        {{QString(), tr("the mod made from the two files does not give the "
                                        "changed file back; this is a fault of Korvane's, please "
                                        "report it with the two files")}}};
    }
    return PairMod{mod, leftOut};
}

}  // namespace Mods
