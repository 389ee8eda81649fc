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

// What a run of byte writes did. The run is one step of the game file's history, whose cause is
// the screen that asked for it: the history is checked before the first write (a damaged one
// stops the run with nothing written, its error the history's), and what the writes left is
// recorded after the last one, or after the one that failed.
struct BytePatchRun {
    // The run stopped: before the first write, or part-way. The failure has no headline: the
    // screen that asked for the writes knows what they were for.
    std::optional<PartialWrite> failure;
    // The bytes written are in the file, but the step that records them could not be recorded.
    std::optional<FileError> notRecorded;
};

// Writes every patch in order within one opening of the game file. Every position is checked
// against the file's length before the first byte is written, so a file that shrank is left
// untouched; a write that fails stops the run.
BytePatchRun WriteBytePatches(const QString& gameFilePath, const QList<BytePatch>& patches,
                              const QString& cause);

// Several openings, one per group, in order; stops at the first failure. A failure lists as
// written everything the earlier groups wrote.
BytePatchRun WriteBytePatchGroups(const QString& gameFilePath,
                                  const QList<QList<BytePatch>>& groups, const QString& cause);
