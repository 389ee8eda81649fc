#pragma once

#include "fields/field_catalogue.h"
#include "fields/field_values.h"
#include "fields/wage_limit.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct InjurySlot;

// A text for one field, as its box would show it.
struct TextEdit {
    const CatalogueField* field;
    QString boxText;
};

// The byte of one injury slot: 0x00 removes the injury, the slot's letter restores it.
struct InjuryEdit {
    const InjurySlot* slot;
    char byte;
};

// The wage limit: one of the three limits, copied from the file's own reference values as the
// wage screen does, or (choice empty) two raw bytes.
struct WageEdit {
    const WageChoice* choice = nullptr;
    QByteArray value;
};

// Everything a mod or a command asks to change in a game file.
struct GameEdits {
    QList<TextEdit> texts;
    QList<InjuryEdit> injuries;
    std::optional<WageEdit> wage;
};

// Two texts for fields whose bytes overlap, which would overwrite each other; one problem for
// each such pair, naming both fields.
QStringList conflictingTexts(const QList<TextEdit>& texts);

// Applies the edits to the game file's bytes with the screens' rules: each text written as its
// field's blank then the text, at every position, in the screens' order; then the injuries in
// slot order; then the wage limit, which is left alone when the file already holds the limit
// asked for. Returns what the screens would have told the user beside the saved changes.
struct EditNotes {
    QStringList warnings;  // a "Country:" field saved blank
    QStringList messages;  // a wage limit already set
};
EditNotes applyEdits(QByteArray& game, const GameEdits& edits);

// "25k", "50k", "100k" (in any letter case) or a raw "0x1234".
std::optional<WageEdit> wageEditFromName(const QString& name);

// "0x" and exactly 2 * bytes hexadecimal digits, as the bytes they give.
std::optional<QByteArray> hexValue(const QString& text, int bytes);
