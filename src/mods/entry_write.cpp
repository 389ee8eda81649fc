/*
 * Compares one entry of a mod with a game held in memory, and writes the entry into it. entryState
 * calls fitsIn before it reads anything, but writeEntry makes no such check, so its caller must
 * know that the entry fits. Raw bytes are copied directly; the other kinds become a GameEdits with
 * a single edit for applyEdits.
 */
#include "mods/entry_write.h"

#include "fields/injury_slots.h"
#include "mods/mod_values.h"

#include <QCoreApplication>

#include <algorithm>

namespace Mods {

bool fitsIn(QByteArrayView game, const ModEntry& entry) {
    const QList<ByteRange> region = regionOf(entry);
    // end() is one past the last byte, so an entry may reach exactly to the end of the file: 4
    // bytes at offset 10 fit a game of 14 bytes but not one of 13.
    return std::ranges::all_of(region, [&](const ByteRange& range) {
        return range.offset >= 0 && range.end() <= game.size();
    });
}

EntryState entryState(QByteArrayView game, const ModEntry& entry) {
    if (!fitsIn(game, entry)) {
        return {EntryStatus::Conflict,
                QCoreApplication::translate("EntryWrite", "nothing: the file ends before it")};
    }
    if (entry.kind == EntryKind::Raw) {
        const QByteArrayView held = game.sliced(entry.offset, entry.newBytes.size());
        // The new bytes are tested first, so an entry whose old and new bytes are equal counts as
        // already there and not as a change.
        const EntryStatus status = held == QByteArrayView(entry.newBytes)
                                       ? EntryStatus::AlreadyThere
                                   : held == QByteArrayView(entry.oldBytes) ? EntryStatus::Changes
                                                                            : EntryStatus::Conflict;
        return {status, hexDigits(held)};
    }
    const CatalogueField& field = *entry.field;
    const QString held = valueIn(game, field);
    if (holdsValue(game, field, entry.newValue)) {
        return {EntryStatus::AlreadyThere, held};
    }
    if (!entry.oldValue || holdsValue(game, field, *entry.oldValue)) {
        return {EntryStatus::Changes, held};
    }
    return {EntryStatus::Conflict, held};
}

EditNotes writeEntry(QByteArray& game, const ModEntry& entry) {
    GameEdits edits;
    switch (entry.kind) {
        case EntryKind::Raw:
            // As many bytes go in as come out, so the game keeps its size and the offsets of later
            // entries stay right.
            game.replace(entry.offset, entry.newBytes.size(), entry.newBytes);
            return {};
        case EntryKind::Text:
            edits.texts.append({entry.field, entry.newValue});
            break;
        case EntryKind::Injury: {
            const InjurySlot& slot = slotOf(*entry.field);
            edits.injuries.append({&slot, injuryByte(slot, entry.newValue).value_or('\0')});
            break;
        }
        case EntryKind::WageLimit:
            // A value that is neither a limit's name nor a hexadecimal value leaves wage empty,
            // and applyEdits then writes nothing.
            edits.wage = wageEditFromName(entry.newValue);
            break;
    }
    return applyEdits(game, edits);
}

QString alreadySetMessage(const ModEntry& entry) {
    if (entry.kind != EntryKind::WageLimit) {
        return {};
    }
    const std::optional<WageEdit> wage = wageEditFromName(entry.newValue);
    // A limit given as hexadecimal bytes has no choice, and so no prompt either.
    return wage && wage->choice ? QString::fromLatin1(wage->choice->alreadySetPrompt) : QString();
}

}  // namespace Mods
