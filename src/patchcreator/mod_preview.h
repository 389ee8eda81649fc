#pragma once

#include "mods/mod_plan.h"
#include "patchcreator/field_table_model.h"

#include <QByteArray>
#include <QList>

#include <optional>

// What a mod would make of each field of the game file, for the Fields part's "With the mod"
// column: planned on the bytes now, every conflict written over, so that a field shows what the
// file would hold after the mod and a conflicting one the value the mod brings, marked.
struct ModPreview {
    QList<std::optional<FieldTableModel::ModCell>> cells;  // one a catalogue field, in its order
    qsizetype changes = 0;                                 // entries that change the file
    qsizetype conflicts = 0;  // entries whose field holds neither value the mod names
    qsizetype outside = 0;    // raw entries: bytes outside every field the table shows
};

ModPreview modPreview(const QByteArray& game, const Mods::SourcedMod& mod);
