#pragma once

#include "mods/mod.h"
#include "mods/mod_plan.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// Mods and their plans in the tool's JSON vocabulary (json_output.h).

// A mod's entry as a change item: key and label of its field (null for raw bytes outside
// every field), its offset (a field's read position), old (null when the mod expects none)
// and new as the mod writes them, and mod info's sentence.
QJsonObject entryJson(const Mods::ModEntry& entry);

// The plan's changes as change items between the file and what the plan makes of it, each
// with the "mod" it comes from.
QJsonArray planChangesJson(const Mods::Plan& plan, const QList<Mods::SourcedMod>& mods);

// What stands in the way of the plan, and what is left out for it: {"conflicts": [an entry
// item with "mod", "holds" (the file's value) and "leftBy" (the earlier mod whose value the
// file holds, or null)], "clashes": [{"mods": [first, later], "key"}], "leftOut": [an entry
// item with "mod"]}.
QJsonObject obstaclesJson(const Mods::Plan& plan, const QList<Mods::SourcedMod>& mods,
                          const QList<Mods::LeftOut>& left);
