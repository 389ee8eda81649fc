#pragma once

#include "mods/mod.h"
#include "mods/mod_error.h"

#include <QJsonObject>
#include <QList>

// The first version of the mod file, which the tool's export wrote before mods had a name:
//
//   {
//     "format": "korvane-mod",
//     "version": 1,
//     "texts": {"english": {"Text1": {"label": "Nationality", "text": "English"}, ...}, ...},
//     "injuries": {"1": {"player": "Alden Marrowby", "state": "injured"}, ...},
//     "wageLimit": "50k"
//   }
//
// Every part may be left out. Its entries carry no old values.
namespace Mods {

// Reads the texts, injuries and wage limit of a version 1 mod (its format and version already
// checked) into mod's entries; every problem names its key ("texts.english.Text5").
void readModV1(const QJsonObject& object, Mod& mod, QList<ModProblem>& problems);

}  // namespace Mods
