#pragma once

#include "mods/game_edits.h"
#include "mods/mod.h"
#include "mods/mod_plan.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One entry of a mod against one game file: what the file holds where the entry writes, and
// the writing itself, with the screens' rules.
namespace Mods {

struct EntryState {
    EntryStatus status = EntryStatus::Changes;
    QString fileValue;  // what the file holds, as the mod writes values
};

// Whether every byte the entry writes lies inside the file.
bool fitsIn(QByteArrayView game, const ModEntry& entry);

// A Conflict for an entry the file is too short for; else AlreadyThere when the file holds the new
// value, Changes when it holds the old one or the entry gives none, else Conflict.
EntryState entryState(QByteArrayView game, const ModEntry& entry);

// Writes the entry's new value whatever the file holds: a text as its screen saves it, an
// injury byte, the wage limit as its screen sets it, a raw entry's bytes.
EditNotes writeEntry(QByteArray& game, const ModEntry& entry);

// What the wage screen says when the entry's named limit is already set; empty otherwise.
QString alreadySetMessage(const ModEntry& entry);

}  // namespace Mods
