#pragma once

#include "gamefile/file_error.h"
#include "gamefile/file_pos.h"
#include "gamefile/partial_write.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Raw bytes for one place in the game file, named the way the user knows that place (a
// player, a position), so a failure can say what was written and what was not.
struct BytePatch {
    FilePos position;
    QByteArray bytes;
    QString label;
};

// Writes every patch in order within one opening of the game file. Every position is checked
// against the file's length before the first byte is written, so a file that shrank is left
// untouched; a write that fails stops the run. The failure has no headline: the screen that
// asked for the writes knows what they were for.
std::optional<PartialWrite> WriteBytePatches(const QString& gameFilePath,
                                             const QList<BytePatch>& patches);

// Several openings, one per group, in order; stops at the first failure. A failure lists as
// written everything the earlier groups wrote.
std::optional<PartialWrite> WriteBytePatchGroups(const QString& gameFilePath,
                                                 const QList<QList<BytePatch>>& groups);
