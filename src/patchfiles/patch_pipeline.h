#pragma once

#include "fields/change_list.h"
#include "history/change_game.h"
#include "history/history_step.h"
#include "patchfiles/file_input.h"
#include "patchfiles/patch_formats.h"
#include "patchformat/bps.h"
#include "patchformat/patch_error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Making, describing, checking and applying patches between game files, for the Patch Creator
// and the tool alike: everything is checked before one byte is written, and a patched game is
// written whole or not at all.
namespace PatchFiles {

// A patch read whole, refused when it is neither BPS nor IPS.
Outcome<QByteArray> readPatch(const QString& path, const InputRules& rules);

// An unchanged and a changed copy of the game, both of the 16 MB edition, and what differs:
// the changes, and apart from them the fields that differ only in their padding.
struct Pair {
    QByteArray unchanged;
    QByteArray changed;
    QList<Change> changes;
    QStringList paths;  // the unchanged and the changed file, which nothing may be written over
    QList<Change> paddingOnly = {};
};

// The pair of two copies held in memory, its changes listed.
Pair pairOf(const QByteArray& unchanged, const QByteArray& changed, const QStringList& paths);

// Reads both game files and lists their differences; two identical files are refused, as a
// patch of them would change nothing.
Outcome<Pair> compare(const QString& unchangedPath, const QString& changedPath);

// Writes the patch that turns pair.unchanged into pair.changed (see writeOutput), never over
// either file of the pair. Gives the patch's size.
Outcome<qsizetype> writePatch(const QString& path, Format format, const Pair& pair);

// What a patch says of itself; the header only for BPS, since IPS carries none.
struct Description {
    Format format;
    std::optional<Bps::Header> header;
};

// Reads a patch's header and checks its records, without a game file.
Outcome<Description> describe(const QByteArray& patch, const QString& patchPath);

// The game file as the patch makes it, after every check of the patch and the file. A problem
// of the patch itself names the patch; one of the game file names the game file.
Outcome<QByteArray> patchedGame(const QByteArray& patch, const QString& patchPath,
                                const QByteArray& game, const QString& gamePath);

// What a patch that fits a game file would do to it, found without writing anything.
struct Check {
    QByteArray original;  // the game file as it was read
    QByteArray patched;   // what it becomes
    QList<Change> changes;
};

// Writes a checked patch's result over the game file as one change (changeGame), only if it
// still holds what was checked. way gives the step's cause and namer and what is done when no
// copy of the original can be kept; the plan is this function's. A no to a question is no error
// (ChangeDone::declined).
Outcome<ChangeDone> apply(const QString& gamePath, const Check& check, ChangeWay way);

}  // namespace PatchFiles
