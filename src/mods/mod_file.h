#pragma once

#include "gamefile/result.h"
#include "mods/mod.h"
#include "mods/mod_error.h"

#include <QByteArray>
#include <QByteArrayView>

// A version 2 mod file, one change a line:
//
//   {
//     "format": "korvane-mod",
//     "version": 2,
//     "name": "Swedish league",
//     "author": "A. Maker",
//     "description": "Turns the English leagues into the Swedish ones.",
//     "changes": [
//       {"field": "english.Text5", "label": "Premier league", "old": "Premier", "new": "Allsv"},
//       {"field": "injuries.Command6", "label": "slot 3 (Jory Pellingham)", "new": "removed"},
//       {"field": "wageLimit", "label": "Wage limit", "old": "50k", "new": "100k"},
//       {"offset": "0x10", "old": "0001", "new": "4142"},
//       {"field": "english.Text1", "offset": "0x1424C4", "old": "45", "new": "00"}
//     ]
//   }
//
// A field is named as `korvane-cli fields` lists it, the wage limit as "wageLimit"; "label" is
// for people and not read. A value is what the field's box shows, an injury state ("injured",
// "removed", "0x41") or a wage limit ("25k", "50k", "100k", "0x1234"); "old", the value the
// change expects to replace, may be left out. Bytes no field holds are given by their offset
// (0-based) with their old and new bytes in hexadecimal; bytes of a field that no writing of
// a value gives (zero padding, one copy of a field kept twice) name that field too.

namespace Mods {

// The mod a file holds, version 1 (as the tool's export wrote it before mods had a name) or
// version 2. Every entry is checked before any is used: a problem names its place in the file
// ("changes[4].new", "texts.english.Text5") and the reason, and there is no mod when there is
// one problem. A key given twice in one JSON object, a field given twice, entries whose bytes
// overlap with different values, and a raw entry inside a known field are problems too.
Result<Mod, ModError> readMod(QByteArrayView json);

// Whether json is a JSON object whose "format" names it a Korvane mod, whatever its entries
// hold: a mod that readMod refuses is still a mod.
bool namesModFormat(QByteArrayView json);

// The mod as a version 2 file: one entry a line, in the mod's order, so that two mods compare
// line by line and a person can read and edit one.
QByteArray writeMod(const Mod& mod);

}  // namespace Mods
