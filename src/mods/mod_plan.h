#pragma once

#include "fields/change_list.h"
#include "mods/mod.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace Mods {

// A mod as one call applies it: the mod, and how messages name it (its name, or its file's
// name when it has none).
struct SourcedMod {
    QString source;
    Mod mod;
};

enum class EntryStatus {
    Changes,       // the file holds the old value (or the mod gives none): the entry is written
    AlreadyThere,  // the file already holds the new value: nothing is written for it
    Conflict,      // the file holds neither: nothing is written unless forced
};

struct EntryOutcome {
    qsizetype mod = 0;    // index into the mods of the call
    qsizetype entry = 0;  // index into that mod's entries
    EntryStatus status = EntryStatus::Changes;
    QString fileValue;  // what the file held, written as the mod writes values
    // For a conflict: the earlier mod of the call whose writing the file held there, or -1
    // when the value was the game file's own.
    qsizetype leftBy = -1;
};

// Two entries of two mods of one call that set the same bytes to different values.
struct Clash {
    qsizetype firstMod = 0;
    qsizetype secondMod = 0;
    QString field;             // the later mod's entry key
    qsizetype firstEntry = 0;  // the entries of the two mods that set those bytes
    qsizetype secondEntry = 0;
};

// What applying several mods in order to one game file does: found without writing anything.
struct Plan {
    QByteArray original;             // the game file as given
    QByteArray changed;              // what it becomes; equal to original when the plan is refused
    QList<EntryOutcome> outcomes;    // every entry of every mod, in order
    QList<Clash> clashes;            // every pair of clashing entries
    QStringList warnings;            // a country box written blank, as the screens warn
    QStringList messages;            // a wage limit already set, as the wage screen says
    QList<Change> changes;           // listChanges(original, changed)
    QList<qsizetype> changeSources;  // per change: the mod it comes from (the last to write it)
    bool forced = false;

    // A conflict or a clash, not forced: nothing may be written.
    bool refused() const;
    qsizetype count(EntryStatus status) const;
};

// Applies the mods in order to game. Only what differs from the file is written: an entry
// whose new value is there already writes nothing, so a mod exported from a file changes
// nothing when applied to it. A conflict with the file, or a clash between two mods, refuses
// the whole plan unless force, with which every entry is written and the later mod wins.
Plan planMods(const QByteArray& game, const QList<SourcedMod>& mods, bool force);

// The mods without what stands in the way of their plan: every entry in conflict with the file
// and both entries of every clash. Planned again, they write everything else and refuse
// nothing. Each entry left out is appended to left, as its mod and entry index.
struct LeftOut {
    qsizetype mod = 0;
    qsizetype entry = 0;
};
QList<SourcedMod> withoutConflicts(const QList<SourcedMod>& mods, const Plan& plan,
                                   QList<LeftOut>& left);

// The mods planned, not forced; and when that is refused, planned again without what stands
// in the way (withoutConflicts), which is what they write past their conflicts.
struct PlanPastConflicts {
    // The plan as a check tells it: every conflict and clash of the mods as given, its verdict,
    // and the changes, warnings and messages of kept.
    Plan told;
    Plan kept;            // what is written past the conflicts; refuses nothing
    QList<LeftOut> left;  // every entry left out, by its index in the mods as given
};
PlanPastConflicts planPastConflicts(const QByteArray& game, const QList<SourcedMod>& mods);

// The clashes as they are told: one for each first mod, later mod and the later mod's field,
// however many entries of the two meet there.
QList<Clash> distinctClashes(const QList<Clash>& clashes);

// The plan for people, one line an item: the change list with the mod each change comes from,
// then the conflict lines, then how many entries were already there.
QStringList planLines(const Plan& plan, const QList<SourcedMod>& mods);
// Every conflict (field, the value the mod expects, the value it brings, the value the file
// holds, or the file as an earlier mod of the call leaves it) and clash (both mods and the
// field), one a line.
QStringList conflictLines(const Plan& plan, const QList<SourcedMod>& mods);
QString planText(const Plan& plan, const QList<SourcedMod>& mods);

// Every entry whose value the file holds already, one a line with its mod: what a check shows
// beside the plan (an import only counts them).
QStringList alreadyThereLines(const Plan& plan, const QList<SourcedMod>& mods);
QString alreadyThereText(const Plan& plan, const QList<SourcedMod>& mods);

}  // namespace Mods
