#pragma once

#include "gamefile/file_error.h"

#include <QString>

// Damage to the history Korvane keeps of a game file, told the one way: a FileError with damaged
// set, naming the damaged file (or the store), what is wrong, and how to get out of it.
FileError historyDamage(const QString& gamePath, const QString& file, const QString& what);
