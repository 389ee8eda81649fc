#include "mods/entry_overlaps.h"

#include "gamefile/edition.h"
#include "gamefile/field_access.h"
#include "mods/game_edits.h"
#include "mods/mod_values.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace Mods {

namespace {

// The bytes an entry leaves, where they do not depend on the file: unknown is set for a
// named wage limit, whose bytes are copied from the file.
struct EntryBytes {
    ByteRange range;
    QByteArray bytes;
    bool unknown = false;
};

QList<EntryBytes> bytesOf(const ModEntry& entry) {
    switch (entry.kind) {
        case EntryKind::Raw:
            return {{{entry.offset, entry.newBytes.size()}, entry.newBytes}};
        case EntryKind::Text: {
            const Field& field = entry.field->field;
            QList<EntryBytes> left;
            const QString text = entry.field->fieldText(entry.newValue);
            for (const FieldWrite& write : fieldTextWrites(field, text)) {
                const qint64 offset = write.position.offset();
                auto same = std::ranges::find_if(
                    left, [&](const EntryBytes& each) { return each.range.offset == offset; });
                if (same == left.end()) {
                    left.append({{offset, field.width}, QByteArray(field.width, ' ')});
                    same = left.end() - 1;
                }
                same->bytes.replace(0, write.bytes.size(), write.bytes);
            }
            return left;
        }
        case EntryKind::Injury: {
            const char byte = injuryByte(slotOf(*entry.field), entry.newValue).value_or('\0');
            return {{regionOf(*entry.field).first(), QByteArray(1, byte)}};
        }
        case EntryKind::WageLimit: {
            const std::optional<WageEdit> wage = wageEditFromName(entry.newValue);
            QList<EntryBytes> left;
            for (const ByteRange& range : regionOf(*entry.field)) {
                const bool named = !wage || wage->choice;
                left.append({range, named ? QByteArray() : wage->value, named});
            }
            return left;
        }
    }
    return {};
}

}  // namespace

QStringList overlappingEntries(const QList<ModEntry>& entries,
                               const std::function<QString(qsizetype)>& placeOf) {
    std::vector<qint32> owner(std::size_t(kEdition16Length), -1);
    std::vector<char> value(std::size_t(kEdition16Length), '\0');
    std::vector<bool> unknown(std::size_t(kEdition16Length), false);
    std::set<std::pair<qsizetype, qsizetype>> pairs;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        for (const EntryBytes& each : bytesOf(entries.at(index))) {
            for (qint64 at = each.range.offset; at < each.range.end(); ++at) {
                const auto slot = std::size_t(at);
                const qsizetype before = owner[slot];
                const bool differs = each.unknown || unknown[slot] ||
                                     each.bytes.at(at - each.range.offset) != value[slot];
                if (before >= 0 && before != index && differs &&
                    entries.at(before).key != entries.at(index).key) {
                    pairs.emplace(before, index);
                }
                owner[slot] = qint32(index);
                unknown[slot] = each.unknown;
                value[slot] = each.unknown ? '\0' : each.bytes.at(at - each.range.offset);
            }
        }
    }
    QStringList problems;
    for (const auto& [first, second] : pairs) {
        problems.append(QCoreApplication::translate("ModFile",
                                                    "%1 (%2) and %3 (%4) set the same bytes of "
                                                    "the game file to different values; keep one")
                            .arg(placeOf(first), entries.at(first).key, placeOf(second),
                                 entries.at(second).key));
    }
    return problems;
}

}  // namespace Mods
