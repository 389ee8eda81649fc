#include "mods/entry_overlaps.h"

#include "gamefile/field_access.h"
#include "mods/game_edits.h"
#include "mods/mod_values.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>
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

// Whether any two entries reach a byte in common: most mods have none, and then no byte needs
// a closer look.
bool anyShareBytes(const QList<ModEntry>& entries) {
    std::vector<ByteRange> ranges;
    for (const ModEntry& entry : entries) {
        for (const ByteRange& range : regionOf(entry)) {
            ranges.push_back(range);
        }
    }
    std::ranges::sort(ranges, {}, &ByteRange::offset);
    qint64 reached = std::numeric_limits<qint64>::min();
    for (const ByteRange& range : ranges) {
        if (range.offset < reached) {
            return true;
        }
        reached = std::max(reached, range.end());
    }
    return false;
}

}  // namespace

QList<ModProblem> overlappingEntries(const QList<ModEntry>& entries,
                                     const std::function<QString(qsizetype)>& placeOf) {
    if (!anyShareBytes(entries)) {
        return {};
    }
    // Only the bytes the entries reach, a few kilobytes even for a mod of every field.
    struct ByteOwner {
        qsizetype entry = -1;
        char value = '\0';
        bool unknown = false;
    };
    std::unordered_map<qint64, ByteOwner> owners;
    std::set<std::pair<qsizetype, qsizetype>> pairs;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        for (const EntryBytes& each : bytesOf(entries.at(index))) {
            for (qint64 at = each.range.offset; at < each.range.end(); ++at) {
                ByteOwner& owner = owners[at];
                const char value = each.unknown ? '\0' : each.bytes.at(at - each.range.offset);
                const bool differs = each.unknown || owner.unknown || value != owner.value;
                // The same field twice is told as such by the reader; raw bytes at one offset
                // are only ever the same bytes set twice.
                const ModEntry& earlier = entries.at(std::max<qsizetype>(owner.entry, 0));
                const bool sameField =
                    earlier.kind != EntryKind::Raw && earlier.key == entries.at(index).key;
                if (owner.entry >= 0 && owner.entry != index && differs && !sameField) {
                    pairs.emplace(owner.entry, index);
                }
                owner = {index, value, each.unknown};
            }
        }
    }
    QList<ModProblem> problems;
    for (const auto& [first, second] : pairs) {
        problems.append({placeOf(first),
                         QCoreApplication::translate("ModFile",
                                                     "%1 (%2) and %3 (%4) set the same bytes of "
                                                     "the game file to different values; keep one")
                             .arg(placeOf(first), entries.at(first).key, placeOf(second),
                                  entries.at(second).key)});
    }
    return problems;
}

}  // namespace Mods
