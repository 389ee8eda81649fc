/*
 * Flattens the tables the screens are built from into one list and converts between a field's text
 * and what its box shows. The list is built on the first call to knownTextFields and does not
 * change afterwards, so a pointer from findKnownTextField stays valid until the program's static
 * objects are destroyed. Callers look a field up, then use its boxText and fieldText.
 */
#include "catalogue/known_fields.h"

#include "competitions/country_tables.h"
#include "texts/text_fields.h"

namespace {

QList<KnownTextField> collect() {
    QList<KnownTextField> fields;
    for (const CountryScreen& screen : countryScreens()) {
        for (const CountryRow& row : screen.rows) {
            fields.append({screen.window, screen.caption, row.box, row.name(), row.field(),
                           BoxLines::Single, false});
        }
    }
    for (const TextScreenFields& screen : textScreenFields()) {
        for (const TextField& row : screen.fields) {
            fields.append({QString::fromLatin1(screen.window), QString::fromLatin1(screen.caption),
                           QString::fromLatin1(row.box), QString::fromLatin1(row.name), row.field(),
                           row.kind == BoxKind::Line ? BoxLines::Single : BoxLines::Multi,
                           row.fill == Fill::OneCharacterAtATime});
        }
    }
    return fields;
}

}  // namespace

const QList<KnownTextField>& knownTextFields() {
    static const QList<KnownTextField> fields = collect();
    return fields;
}

QString KnownTextField::boxText(const QString& fieldText) const {
    QString loaded = fieldText;
    // Zero bytes must go before the cut, which ends the text at the first one: A, zero, B shows as
    // AB here and as A otherwise.
    if (skipsZeroBytes) {
        loaded.remove(QChar(u'\0'));
    }
    return BoxText::fromField(BoxText::cutToBox(loaded, field.width), lines);
}

QString KnownTextField::fieldText(const QString& boxText) const {
    return BoxText::toField(boxText, lines);
}

const KnownTextField* findKnownTextField(const QString& screen, const QString& box) {
    for (const KnownTextField& field : knownTextFields()) {
        // Both names must match exactly, case included; the first match in list order wins.
        if (field.screen == screen && field.box == box) {
            return &field;
        }
    }
    return nullptr;
}
