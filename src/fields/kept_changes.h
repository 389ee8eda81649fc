#pragma once

#include "fields/change_list.h"
#include "gamefile/file_error.h"
#include "history/kept_copy.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What has changed in a game file since its original was kept, as the change list names it and
// counts it: the fields that differ only in their padding apart. The kept copy is checked before
// it is compared (see KeptCopy::read); the game file is read under the lock every Korvane
// takes, so a change half done by another never shows.
FileResult<ChangeList> changesSinceKept(const KeptOriginal& original, const QString& gamePath);

// The same, for the game file's bytes as the caller holds them now.
FileResult<ChangeList> changesSinceKept(const KeptOriginal& original, const QByteArray& now);
