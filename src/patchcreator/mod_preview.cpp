/*
 * Plans one mod against the game's bytes in memory and sorts the outcomes into table cells and
 * counts.
 */
#include "patchcreator/mod_preview.h"

#include "mods/mod_values.h"

ModPreview modPreview(const QByteArray& game, const Mods::SourcedMod& mod) {
    const Mods::Plan plan = Mods::planMods(game, {mod}, true);
    ModPreview preview;
    preview.cells.resize(fieldCatalogue().size());
    preview.changes = plan.count(Mods::EntryStatus::Changes);
    preview.conflicts = plan.count(Mods::EntryStatus::Conflict);
    for (const Mods::EntryOutcome& outcome : plan.outcomes) {
        const Mods::ModEntry& entry = mod.mod.entries.at(outcome.entry);
        if (entry.kind == Mods::EntryKind::Raw || !entry.field) {
            ++preview.outside;
            continue;
        }
        // entry.field must point into fieldCatalogue() itself, because its distance from the start
        // is the row: the fourth field fills cells[3].
        FieldTableModel::ModCell cell;
        cell.conflict = outcome.status == Mods::EntryStatus::Conflict;
        // A conflict shows the mod's own value; any other outcome is read back from the planned
        // bytes.
        cell.value = cell.conflict ? entry.newValue : Mods::valueIn(plan.changed, *entry.field);
        cell.expects = entry.oldValue.value_or(QString());
        cell.holds = outcome.fileValue;
        // The table's rows are the catalogue's fields, in its order.
        preview.cells[entry.field - fieldCatalogue().constData()] = cell;
    }
    return preview;
}
