/*
 * Gathers the field tables of the separate screens into one flat list, built once and shared by
 * the lookups. Each add function appends its own group to the list that collect passes along, and
 * their order there matters: knownTextFields takes the leading run of text fields, and
 * findKnownTextField searches just that run. The two CatalogueField conversions hand a text to
 * BoxText together with the field's own settings.
 */
#include "fields/field_catalogue.h"

#include "fields/country_tables.h"
#include "fields/injury_slots.h"
#include "fields/saved_game_index.h"
#include "fields/text_fields.h"
#include "fields/wage_limit.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FieldCatalogue", text);
}

// The wage limit and its reference values all carry this box, so key() gives the same string for
// each of them; their labels tell them apart.
const QString kNoBox = QStringLiteral("-");

void addTexts(QList<CatalogueField>& fields) {
    for (const CountryScreen& screen : countryScreens()) {
        for (const CountryRow& row : screen.rows) {
            fields.append(
                {FieldKind::Text, screen.window, screen.caption, row.box, row.name(), row.field});
        }
    }
    for (const TextScreenFields& screen : textScreenFields()) {
        for (const TextField& row : screen.fields) {
            // These rows bring their own box kind, where the country rows above keep the default
            // BoxKind::Line.
            fields.append({FieldKind::Text, screen.window, screen.caption, row.box, row.name,
                           row.field, row.kind});
        }
    }
}

void addInjuries(QList<CatalogueField>& fields) {
    for (const InjurySlot& slot : injurySlots()) {
        fields.append({FieldKind::InjurySlot, kInjuriesWindow, kInjuriesCaption, slot.nameButton,
                       tr("slot %1 (%2)").arg(slot.number).arg(slot.name), slot.field()});
    }
}

void addWages(QList<CatalogueField>& fields) {
    fields.append({FieldKind::WageLimit, kWagesWindow, kWagesCaption, kNoBox, tr("Wage limit"),
                   kWageLimitField});
    // Choices and reads are paired by value, so kWageValueReads needs an entry for each value in
    // kWageChoices.
    for (const WageChoice& choice : kWageChoices) {
        const WageValueRead* read =
            std::find_if(std::begin(kWageValueReads), std::end(kWageValueReads),
                         [&](const WageValueRead& each) { return each.value == choice.value; });
        // Only ever read, so it has no write positions.
        Field field;
        field.width = kWageValueWidth;
        field.readPosition = read->position;
        fields.append({FieldKind::WageReference, kWagesWindow, kWagesCaption, kNoBox,
                       tr("%1 value").arg(QString::fromLatin1(choice.name)), field});
    }
}

void addSavedGames(QList<CatalogueField>& fields) {
    for (const SavedGameIndex* index : kSavedGameIndexes) {
        for (int entry = 1; entry <= kSavedGameEntries; ++entry) {
            // Entries count from 1 but boxNames from 0, so entry 1 takes boxNames[0].
            const FilePos position = savedGameNamePosition(entry);
            fields.append(
                {FieldKind::SavedGameName, kSavedGamesWindow, kSavedGamesCaption,
                 index->boxNames[entry - 1], savedGameLabel(*index, entry),
                 Field::at({position.value}, kSavedGameNameWidth), BoxKind::Line,
                 index->edition == 16 ? FieldFile::SavedGames16 : FieldFile::SavedGames8});
        }
    }
}

QList<CatalogueField> collect() {
    QList<CatalogueField> fields;
    addTexts(fields);
    addInjuries(fields);
    addWages(fields);
    addSavedGames(fields);
    return fields;
}

}  // namespace

// Labels made with tr() are translated when the first call builds the list, so a translator
// installed later does not change them. The list stays as built, which keeps pointers into it
// valid.
const QList<CatalogueField>& fieldCatalogue() {
    static const QList<CatalogueField> fields = collect();
    return fields;
}

std::span<const CatalogueField> knownTextFields() {
    const QList<CatalogueField>& fields = fieldCatalogue();
    // The run ends at the first field of another kind, so a text field appended after the injuries
    // would be left out.
    const auto end = std::find_if(fields.begin(), fields.end(), [](const CatalogueField& field) {
        return field.kind != FieldKind::Text;
    });
    return {fields.constData(), std::size_t(end - fields.begin())};
}

QString CatalogueField::boxText(const QString& fieldText) const {
    return BoxText::shown(fieldText, field.width, shows);
}

QString CatalogueField::fieldText(const QString& boxText) const {
    return BoxText::toField(boxText, lines());
}

const CatalogueField* findKnownTextField(const QString& screen, const QString& box) {
    for (const CatalogueField& field : knownTextFields()) {
        if (field.screen == screen && field.box == box) {
            return &field;
        }
    }
    return nullptr;
}
