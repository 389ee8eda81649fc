#pragma once

#include "patchfiles/file_input.h"
#include "patchfiles/patch_pipeline.h"
#include "patchformat/patch_error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Several patches and mods applied to one game file as one change: each file goes onto the
// bytes the files before it leave, and the game file is replaced once with the end result.
namespace PatchFiles {

// What the files of a list would do to a game file, found without writing anything.
struct StackCheck {
    Check check;        // the game file as read, and with every file applied
    QStringList lines;  // the changes, each naming its file, then conflicts, clashes, entries there
    qsizetype items = 0;         // how many files the list holds
    bool onePatch = false;       // one BPS or IPS patch alone
    qsizetype conflicts = 0;     // mod entries whose field holds neither value the mod names
    qsizetype clashes = 0;       // two mods that set the same bytes to different values
    qsizetype alreadyThere = 0;  // mod entries the file already holds
    QStringList names;           // each file of the list as the change list names it
    // The name of the file that sets each field last, by the field's catalogue key; bytes
    // outside every field have no key, and no source here.
    QHash<QString, QString> sourceByKey;
    // The index in lines of each conflict and clash.
    QList<qsizetype> problemLines;

    // With a conflict or a clash, nothing may be written unless the user chooses to write over
    // them; the check's bytes are then what writing over them gives, the later file winning.
    bool needsForce() const { return conflicts > 0 || clashes > 0; }
};

// Reads every file of the list (a BPS or IPS patch by its first bytes, else a mod) and the game
// file, and applies the files in order: a patch through patchedGame, a run of mods side by side
// through Mods::planMods, so that mods of one run that clash are found. A failure names the
// file at fault and its place in the list.
Outcome<StackCheck> checkStack(const QStringList& itemPaths, const QString& gamePath,
                               const InputRules& rules);

// The line above the change list: whether the files fit, what stands in the way, or that there
// is nothing left to apply.
QString stackVerdict(const StackCheck& stack);

}  // namespace PatchFiles
