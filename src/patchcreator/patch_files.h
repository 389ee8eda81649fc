#pragma once

#include "catalogue/change_list.h"
#include "gamefile/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// Making and applying patches between game files on disk: everything is checked before one
// byte is written, every message names the file and says what is wrong in a player's words,
// and a patched game is written whole or not at all.
namespace PatchFiles {

template <typename T = std::monostate>
using Outcome = Result<T, QString>;

// An unchanged and a changed copy of the game, both of the 16 MB edition, and what differs.
struct Pair {
    QByteArray unchanged;
    QByteArray changed;
    QList<Change> changes;
    QStringList paths;  // the unchanged and the changed file, which nothing may be written over
};

// Reads both files and lists their differences; two identical files are refused, as a patch
// of them would change nothing.
Outcome<Pair> compare(const QString& unchangedPath, const QString& changedPath);

enum class Format { Bps, Ips };

// Writes the patch that turns pair.unchanged into pair.changed, replacing the file at path
// only once the whole patch is written. Refused over either file of the pair or a game file.
Outcome<> writePatch(const QString& path, Format format, const Pair& pair);

// Writes text to path the same way (the change list kept beside a patch), never over one of
// inputs or a game file.
Outcome<> writeText(const QString& path, const QString& text, const QStringList& inputs);

// What a patch would do to a game file, found without writing anything.
struct Check {
    bool fits = false;    // the patch applies cleanly and changes something
    QString verdict;      // one sentence for the player
    QByteArray original;  // the game file as it was read
    QByteArray patched;   // what it becomes, when the patch fits
    QList<Change> changes;
};

Check check(const QString& patchPath, const QString& gamePath);

// Why the file a patch made must not replace the game file, if it must not: it is not a game
// file of the 16 MB edition, or it is the file as it was.
std::optional<QString> refusalOfResult(const QByteArray& original, const QByteArray& patched);

// Writes a checked patch's result over the game file: the file is locked, and replaced whole
// (see LockedFile) only if it still holds what was checked.
Outcome<> apply(const QString& gamePath, const Check& check);

}  // namespace PatchFiles
