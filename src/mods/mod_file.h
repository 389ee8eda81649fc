#pragma once

#include "gamefile/result.h"
#include "mods/mod.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace Mods {

// The mod a file holds, version 1 (as the tool's export wrote it before mods had a name) or
// version 2. Every entry is checked before any is used: a problem names its place in the file
// ("changes[4].new", "texts.english.Text5") and the reason, and there is no mod when there is
// one problem. A key given twice in one JSON object, a field given twice, entries whose bytes
// overlap with different values, and a raw entry inside a known field are problems too.
Result<Mod, QStringList> readMod(QByteArrayView json);

// The mod as a version 2 file: one entry a line, in the mod's order, so that two mods compare
// line by line and a person can read and edit one.
QByteArray writeMod(const Mod& mod);

}  // namespace Mods
