#pragma once

#include "game_edits.h"

#include <QByteArray>
#include <QString>

// The one way the tool changes a game file: read it whole (after the edition check), change it
// in memory, list what changed as the Patch Creator names it, and, unless this is a dry run,
// write the file at once. A file left as it was is not written. done is said after a write; an
// empty done says how many changes were written.
int runEdits(const QString& gamePath, const GameEdits& edits, bool dryRun,
             const QString& done = QString());

// The last steps of that: the change list of original to changed, and the write.
int writeChanges(const QString& gamePath, const QByteArray& original, const QByteArray& changed,
                 bool dryRun, const QString& done = QString());
