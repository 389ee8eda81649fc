#pragma once

#include "mods/mod.h"
#include "mods/mod_error.h"

#include <QList>
#include <QString>

#include <functional>

namespace Mods {

// Entries of one mod that set the same bytes of the game file to different values, whichever
// would be written last: one problem for each such pair, naming both by placeOf(index). A
// named wage limit copies a value from the file, so it clashes with any entry over its bytes.
// Every entry must lie inside the 16 MB edition's file.
QList<ModProblem> overlappingEntries(const QList<ModEntry>& entries,
                                     const std::function<QString(qsizetype)>& placeOf);

}  // namespace Mods
