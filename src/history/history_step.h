#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One step of a game file's history: one change Korvane wrote to the file, whoever wrote it (a
// screen's Save, a command of the tool, the Patch Creator, a restore, an undo or a redo). A step
// holds what is needed to take it back exactly: the old and new bytes of every range it changed,
// and a checksum of the whole file before and after, never a copy of the file.

// A run of bytes the step changed: what the file held there before it, and after.
struct StepRange {
    qint64 offset = 0;  // 0-based
    QByteArray before;
    // As long as before, except in a range that reaches the end of the file: a patch that
    // changes the file's length leaves its tail there (before: the old tail, after: the new).
    QByteArray after;
};

// One line of the step's change list, named by field by the layer that knows the fields.
struct StepChange {
    QString key;     // the field's catalogue key ("english.Text5"), empty for bytes of no field
    QString text;    // the change list's line, as the Patch Creator names the change
    QString source;  // the mod or patch that set it, empty when the step's cause alone did
    // The change item as the change list named it when the step was recorded: where the change
    // starts, and the values before and after (a field's as mods name it, else the bytes in
    // hexadecimal). A step recorded before Korvane kept these has no offset (-1) and no values.
    // The field's label is the catalogue's, found by key.
    qint64 offset = -1;
    std::optional<QString> old = {};
    std::optional<QString> now = {};
};

// Where a field's value now comes from: the step whose change is in the file now that last set
// it (back to the last restore), and the mod or patch that brought it.
struct FieldSource {
    QString key;
    int step = 0;
    QDateTime at;    // UTC
    QString cause;   // what made the step
    QString source;  // the mod or patch, empty when the step's cause alone set it
};

enum class StepKind {
    Change,   // anything but what follows: a Save, set, import, patch apply
    Undo,     // took back the steps in takesBack (newest first)
    Redo,     // made again the step in takesBack (one)
    Back,     // went back to the file as it was after step target (any step, 0: the original)
    Restore,  // put the kept original back
};

// The whole file at one moment: its size and checksum (XXH3, 128 bits, as hex).
struct FileMark {
    qint64 size = -1;
    QByteArray checksum;

    bool operator==(const FileMark&) const = default;
};

// Names the changes between two copies of the file by field, for a writer in this layer that
// cannot (the fields are known above it).
using StepNamer =
    std::function<QList<StepChange>(const QByteArray& before, const QByteArray& after)>;

// A run of bytes a writer writes. A writer in place may write bytes that end as they were: a
// screen writes a field's blank before its text, so a Save cut short can leave any byte of a
// field it writes as a space. Its step's ranges cover every run written, so that it can be
// finished or taken back from them.
struct ByteRun {
    qint64 offset = 0;
    qint64 size = 0;
};

// What a writer tells of the change it is about to make; the history adds the rest.
struct StepCause {
    StepKind kind = StepKind::Change;
    // What made it: the screen's window title, the tool's command line, the mods and patches.
    QString cause;
    QList<StepChange> changes;
    QList<int> takesBack;  // Undo, Redo
    int target = -1;       // Back

    // A plain change (StepKind::Change).
    static StepCause change(QString cause, QList<StepChange> changes = {}) {
        return {StepKind::Change, std::move(cause), std::move(changes), {}, -1};
    }
};

struct Step {
    int number = 0;  // 1, 2, ... in the order written; never reused
    QDateTime at;    // UTC
    StepKind kind = StepKind::Change;
    QString cause;
    QList<StepChange> changes;
    QList<int> takesBack;
    int target = -1;
    FileMark before;
    FileMark after;
    QList<StepRange> ranges;
};

// The mark of bytes.
FileMark fileMarkOf(const QByteArray& bytes);

// The ranges where after differs from before, close runs joined; a difference in length is the
// last range's.
QList<StepRange> rangesBetween(const QByteArray& before, const QByteArray& after);

// The same, widened to cover every run written (of a file whose length stays): the ranges of a
// step whose writer writes more than the bytes that differ.
QList<StepRange> rangesBetween(const QByteArray& before, const QByteArray& after,
                               const QList<ByteRun>& writes);
