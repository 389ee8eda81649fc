/*
 * Checks a set of changes for clashes and writes it into the bytes of a game file held in memory.
 * applyEdits does not look for overlapping texts and lets the later write win, so a caller that
 * wants them told runs conflictingTexts first. The wage step comes last and reads its reference
 * values from bytes the earlier steps have already changed. wageEditFromName and hexValue turn a
 * typed name into the wage edit applyEdits takes.
 */
#include "mods/game_edits.h"

#include "fields/country_check.h"
#include "fields/country_tables.h"
#include "fields/injury_slots.h"
#include "gamefile/box_text.h"
#include "gamefile/code_page.h"
#include "gamefile/field_access.h"
#include "gamefile/game_file.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GameEdits", text);
}

// Replaces as many bytes as it writes, so the file keeps its length and later positions still
// hold; the span has to lie inside the file.
void put(QByteArray& game, FilePos position, const QByteArray& bytes) {
    game.replace(position.offset(), bytes.size(), bytes);
}

bool isCountryField(const CatalogueField& field) {
    for (const CountryScreen& screen : countryScreens()) {
        if (screen.window == field.screen && screen.countryBox == field.box) {
            return true;
        }
    }
    return false;
}

// Pointer distance from the start of the catalogue, so the field must be an element of
// knownTextFields() and not a copy of one.
qsizetype screenOrder(const CatalogueField* field) {
    return field - knownTextFields().data();
}

// Half-open spans, compared for each pair of positions: with width 4, starts 10 and 14 only touch
// (14 < 14 fails), while 10 and 13 share a byte.
bool overlaps(const Field& a, const Field& b) {
    for (FilePos p : a.positions) {
        for (FilePos q : b.positions) {
            if (p.value < q.value + b.width && q.value < p.value + a.width) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

QStringList conflictingTexts(const QList<TextEdit>& texts) {
    QStringList problems;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const TextEdit& a = texts.at(i);
            const TextEdit& b = texts.at(j);
            // Fields on exactly the same bytes with the same resulting text write the same thing
            // twice, so they pass; a partial overlap is reported even when the texts agree.
            const bool same = a.field->field.positions == b.field->field.positions &&
                              a.field->field.width == b.field->field.width &&
                              a.field->fieldText(a.boxText) == b.field->fieldText(b.boxText);
            if (overlaps(a.field->field, b.field->field) && !same) {
                problems.append(tr("%1 and %2 are the same bytes of the game file; give them the "
                                   "same text or set only one")
                                    .arg(a.field->key(), b.field->key()));
            }
        }
    }
    return problems;
}

EditNotes applyEdits(QByteArray& game, const GameEdits& edits) {
    EditNotes notes;
    QList<TextEdit> texts = edits.texts;
    // Stable, so two edits of one field keep the caller's order and the later one is what stays in
    // the file.
    std::stable_sort(texts.begin(), texts.end(), [](const TextEdit& a, const TextEdit& b) {
        return screenOrder(a.field) < screenOrder(b.field);
    });
    for (const TextEdit& edit : texts) {
        const QString text = edit.field->fieldText(edit.boxText);
        for (const FieldWrite& write : fieldTextWrites(edit.field->field, text)) {
            put(game, write.position, write.bytes);
        }
        if (isCountryField(*edit.field) && CountryCheck::warns(text, edit.field->field.width)) {
            notes.warnings.append(
                QStringLiteral("%1: %2").arg(edit.field->key(), CountryCheck::kPrompt));
        }
    }

    QList<InjuryEdit> injuries = edits.injuries;
    std::stable_sort(
        injuries.begin(), injuries.end(),
        [](const InjuryEdit& a, const InjuryEdit& b) { return a.slot->number < b.slot->number; });
    for (const InjuryEdit& edit : injuries) {
        put(game, edit.slot->position, QByteArray(1, edit.byte));
    }

    if (edits.wage) {
        const WageValues values = wageValuesIn(game);
        QByteArray value = edits.wage->value;
        if (const WageChoice* choice = edits.wage->choice) {
            if (wageLimitCaption(values) == choice->setCaption) {
                notes.messages.append(QString::fromLatin1(choice->alreadySetPrompt));
                // Ends the whole function, which skips no other edit only because the wage is the
                // last step; warnings gathered above are still returned.
                return notes;
            }
            value = values.*choice->value;
        }
        for (FilePos position : kWageLimitField.positions) {
            put(game, position, value);
        }
    }
    return notes;
}

std::optional<QByteArray> hexValue(const QString& text, int bytes) {
    if (!text.startsWith(QStringLiteral("0x")) || text.size() != 2 + 2 * bytes) {
        return std::nullopt;
    }
    const QByteArray digits = text.mid(2).toLatin1();
    // fromHex skips characters that are not digits: without this check "12g4" would pass as the
    // bytes 01 24.
    for (char digit : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(digit))) {
            return std::nullopt;
        }
    }
    return QByteArray::fromHex(digits);
}

std::optional<WageEdit> wageEditFromName(const QString& name) {
    for (const WageChoice& choice : kWageChoices) {
        if (name.compare(QLatin1String(choice.name), Qt::CaseInsensitive) == 0) {
            return WageEdit{&choice, {}};
        }
    }
    if (const auto value = hexValue(name, kWageValueWidth)) {
        return WageEdit{nullptr, *value};
    }
    return std::nullopt;
}
