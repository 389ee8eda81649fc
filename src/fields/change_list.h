#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// What differs between two copies of the game file, named the way the editor's screens name
// it: a text field by its screen and label with its old and new text as the screen shows it,
// an injury slot by its number and player, the wage limit by its values; anything outside
// the known fields by its position and bytes.
struct Change {
    qint64 offset = 0;  // the first differing byte, 0-based
    QString text;
    // The field's key as mods and the tool name it ("english.Text5", "injuries.Command6",
    // "wageLimit"); empty for bytes outside every field.
    QString key = {};
    // For bytes of no field: how many the change covers from offset (what a file has more than
    // the other at its end, for a change of length); 0 for a field.
    qint64 length = 0;
};

// In file order. Empty when the two are the same.
QList<Change> listChanges(QByteArrayView original, QByteArrayView changed);

// Whether a change list names the text fields that differ only in their padding
// (differsOnlyInPadding): the same text, other bytes after it.
enum class Padding { Leave, Include };

struct ChangeList {
    QList<Change> changes;      // in file order
    QList<Change> paddingOnly;  // the fields left out, in file order; empty with Include
};

ChangeList listChanges(QByteArrayView original, QByteArrayView changed, Padding padding);

// How many changes a list holds: the fields whose values differ, each once, and the runs of other
// bytes ("1 change", "11 changes"). A field that differs only in its padding is no change: every
// count, question and list that leaves such fields out tells them apart with paddingSummary.
QString changeCount(qsizetype changes);

// The line that tells how many fields were left out as padding only, or an empty text for none.
// The same words wherever they are left out; a tool command with an option that includes them
// names it.
enum class PaddingNote { Plain, NamingOption };
QString paddingSummary(qsizetype fields, PaddingNote note);

// One change a line, ready to copy or save beside a patch.
QString changeListText(const QList<Change>& changes);
