#include "fields/field_values.h"

#include "fields/wage_limit.h"
#include "gamefile/box_text.h"
#include "gamefile/code_page.h"
#include "gamefile/field_access.h"
#include "gamefile/game_file.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GameEdits", text);
}

const QString kWageKey = QStringLiteral("wageLimit");

// Each switch over a field's kind names every kind, so that a new one is a compiler error in
// each place it must be decided on, never quietly taken for a text.
bool isModKind(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
        case FieldKind::InjurySlot:
        case FieldKind::WageLimit:
            return true;
        case FieldKind::WageReference:
        case FieldKind::SavedGameName:
            return false;
    }
    return false;
}

QString hexByte(char byte) {
    return QStringLiteral("0x%1").arg(quint8(byte), 2, 16, QLatin1Char('0'));
}

QString wageName(QByteArrayView game) {
    const WageValues values = wageValuesIn(game);
    const QString caption = wageLimitCaption(values);
    for (const WageChoice& choice : kWageChoices) {
        if (caption == choice.setCaption) {
            return QString::fromLatin1(choice.name);
        }
    }
    return QStringLiteral("0x") + QString::fromLatin1(values.current.toHex());
}

QString injuryState(const InjurySlot& slot, char byte) {
    if (byte == '\0') {
        return QString::fromLatin1(kRemovedState);
    }
    return byte == slot.restoreByte ? QString::fromLatin1(kInjuredState) : hexByte(byte);
}

}  // namespace

QList<const CatalogueField*> modFields() {
    static const QList<const CatalogueField*> fields = [] {
        QList<const CatalogueField*> found;
        for (const CatalogueField& field : fieldCatalogue()) {
            if (isModKind(field.kind) && field.file == FieldFile::Game) {
                found.append(&field);
            }
        }
        return found;
    }();
    return fields;
}

const CatalogueField* modField(const QString& key) {
    // Looked up once for each entry of a mod, which may name every field.
    static const QHash<QString, const CatalogueField*> byKey = [] {
        QHash<QString, const CatalogueField*> keyed;
        for (const CatalogueField* field : modFields()) {
            if (!keyed.contains(modKey(*field))) {
                keyed.insert(modKey(*field), field);
            }
        }
        return keyed;
    }();
    return byKey.value(key);
}

QString modKey(const CatalogueField& field) {
    return field.kind == FieldKind::WageLimit ? kWageKey : field.key();
}

// The bytes from offset on, as many of length as the file holds.
QByteArray fieldBytesAt(QByteArrayView game, qint64 offset, qint64 length) {
    if (offset >= game.size()) {
        return {};
    }
    return game.sliced(offset, std::min(length, game.size() - offset)).toByteArray();
}

QString textEditProblem(const CatalogueField& field, const QString& boxText) {
    const QString text = field.fieldText(boxText);
    for (QChar character : boxText) {
        if (BoxText::accepts(character, field.lines())) {
            continue;
        }
        if (!CodePage::canWrite(character)) {
            return unwritableTextReason(text);
        }
        return tr("the text holds U+%1, which a box cannot hold (a control byte is written "
                  "as its picture, U+2401 to U+241F)")
            .arg(character.unicode(), 4, 16, QLatin1Char('0'));
    }
    return fieldTextProblem(field.field, text).value_or(QString());
}

// Whether writing the text as the screens do would leave the field's bytes as they are: a
// text written shorter than its field shows with the blank's spaces after it, and is still the
// text that was written.
bool writingChangesNothing(QByteArrayView game, const CatalogueField& field, const QString& text) {
    if (!textEditProblem(field, text).isEmpty()) {
        return false;
    }
    const qint64 read = field.field.readPosition.offset();
    const QByteArray held = fieldBytesAt(game, read, field.field.width);
    if (held.size() != field.field.width) {
        return false;
    }
    QByteArray written = held;
    bool writesThere = false;
    for (const FieldWrite& write : fieldTextWrites(field.field, field.fieldText(text))) {
        if (write.position.offset() == read) {
            written.replace(0, write.bytes.size(), write.bytes);
            writesThere = true;
        }
    }
    return writesThere && written == held;
}

const InjurySlot& slotOf(const CatalogueField& field) {
    const QList<InjurySlot>& all = injurySlots();
    return *std::ranges::find_if(
        all, [&](const InjurySlot& slot) { return slot.position == field.field.readPosition; });
}

std::optional<QString> fieldValueIn(QByteArrayView game, const CatalogueField& field) {
    switch (field.kind) {
        case FieldKind::InjurySlot: {
            const InjurySlot& slot = slotOf(field);
            const QByteArray held = fieldBytesAt(game, slot.position.offset(), 1);
            return injuryState(slot, held.isEmpty() ? '\0' : held.at(0));
        }
        case FieldKind::WageLimit:
            return wageName(game);
        case FieldKind::Text: {
            const QByteArray bytes =
                fieldBytesAt(game, field.field.readPosition.offset(), field.field.width);
            // The screens write a text shorter than its field followed by the blank's spaces;
            // the text is given without them, so that it also names a copy of the field padded
            // with zero bytes. Spaces that writing the shorter text would not give back stay.
            // Writing the text with any number of its trailing spaces gives the same bytes, so
            // one trial of the shortest decides.
            const QString shown = field.boxText(CodePage::decode(bytes));
            qsizetype length = shown.size();
            while (length > 0 && shown.at(length - 1) == QLatin1Char(' ')) {
                --length;
            }
            const QString shortest = shown.left(length);
            return length < shown.size() && writingChangesNothing(game, field, shortest) ? shortest
                                                                                         : shown;
        }
        case FieldKind::WageReference:
        case FieldKind::SavedGameName:
            break;
    }
    return std::nullopt;
}
