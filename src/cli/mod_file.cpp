/*
 * Turns a game file into a JSON mod and a JSON mod back into edits. modFromGame writes the text
 * piece by piece from the known text fields, the injury slots and the wage limit. editsFromMod
 * parses the JSON and hands its object to a ModReader, which checks every key and gathers edits
 * and problems side by side; edits come back only when there are no problems. Both directions use
 * the same words for format, version and injury states, so a change to one of those constants
 * changes what is written and what is accepted.
 */
#include "cli/mod_file.h"

#include "gamefile/code_page.h"
#include "patches/injury_slots.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kFormat = QStringLiteral("korvane-mod");
constexpr int kVersion = 1;
const QString kInjured = QStringLiteral("injured");
const QString kRemoved = QStringLiteral("removed");

QString tr(const char* text) {
    return QCoreApplication::translate("ModFile", text);
}

// A JSON string, escaped as QJsonDocument escapes it.
QByteArray quoted(const QString& text) {
    // QJsonDocument takes an array or an object, not a bare string, so the text is wrapped in an
    // array and the two brackets are cut off again: ["a"] becomes "a".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QString hexByte(char byte) {
    // Made unsigned first, since a char above 0x7f may be negative. Two digits with a leading
    // zero, so byte 5 gives 0x05.
    return QStringLiteral("0x%1").arg(quint8(byte), 2, 16, QLatin1Char('0'));
}

QString injuryState(const InjurySlot& slot, char byte) {
    // The named states come first; a byte that is neither zero nor the slot's own is written in
    // hex, so it is not lost.
    if (byte == '\0') {
        return kRemoved;
    }
    return byte == slot.restoreByte ? kInjured : hexByte(byte);
}

QString wageName(const QByteArray& game) {
    // The values are matched to a known choice by caption. When none fits, the current bytes are
    // written in hex instead of a name.
    const WageValues values = wageValuesIn(game);
    const QString caption = wageLimitCaption(values);
    for (const WageChoice& choice : kWageChoices) {
        if (caption == choice.setCaption) {
            return QString::fromLatin1(choice.name);
        }
    }
    return QStringLiteral("0x") + QString::fromLatin1(values.current.toHex());
}

// Reads one mod. The edits and problems grow as it goes and are not cleared, so each mod needs a
// reader of its own, and the edits count only if problems is empty at the end.
class ModReader {
public:
    GameEdits edits;
    QStringList problems;

    void read(const QJsonObject& mod) {
        // A QJsonObject keeps its keys sorted, so problems come in key order and the order in the
        // file does not matter.
        for (auto entry = mod.begin(); entry != mod.end(); ++entry) {
            const QString key = entry.key();
            if (key == QStringLiteral("format")) {
                if (entry.value().toString() != kFormat) {
                    problem(key, tr("must be \"%1\"").arg(kFormat));
                }
            } else if (key == QStringLiteral("version")) {
                // Must be a JSON number: 1 and 1.0 pass, "1" in quotes does not.
                if (!entry.value().isDouble() || entry.value().toDouble() != kVersion) {
                    problem(key, tr("must be %1, the version this tool reads").arg(kVersion));
                }
            } else if (key == QStringLiteral("texts")) {
                readTexts(entry.value());
            } else if (key == QStringLiteral("injuries")) {
                readInjuries(entry.value());
            } else if (key == QStringLiteral("wageLimit")) {
                readWage(entry.value());
            } else {
                problem(key, tr("unknown key; a mod holds \"format\", \"version\", \"texts\", "
                                "\"injuries\" and \"wageLimit\""));
            }
        }
        // The loop sees only keys that are there, so a missing one has to be looked for
        // separately.
        if (!mod.contains(QStringLiteral("format"))) {
            problem(QStringLiteral("format"),
                    tr("missing; a mod starts with \"format\": \"%1\"").arg(kFormat));
        }
        // Runs last, once the accepted texts of all screens are together.
        problems += conflictingTexts(edits.texts);
    }

private:
    void problem(const QString& key, const QString& reason) {
        problems.append(QStringLiteral("%1: %2").arg(key, reason));
    }

    std::optional<QJsonObject> object(const QString& key, const QJsonValue& value) {
        if (!value.isObject()) {
            problem(key, tr("must be an object"));
            return std::nullopt;
        }
        return value.toObject();
    }

    // The entry's object, holding only the named keys, with a string under "text" or "state".
    std::optional<QString> entryValue(const QString& key, const QJsonValue& value,
                                      const QString& valueKey, const QString& noteKey) {
        const auto entry = object(key, value);
        if (!entry) {
            return std::nullopt;
        }
        // An unknown key does not end the check: the others are still looked at, so that each gets
        // its own problem, and the value is refused at the end.
        bool good = true;
        for (auto part = entry->begin(); part != entry->end(); ++part) {
            if (part.key() != valueKey && part.key() != noteKey) {
                problem(key + QLatin1Char('.') + part.key(),
                        tr("unknown key; an entry holds \"%1\" and \"%2\"").arg(noteKey, valueKey));
                good = false;
            }
        }
        // A missing key gives an undefined value, which is not a string either, so both cases end
        // in the same problem.
        const QJsonValue text = entry->value(valueKey);
        if (!text.isString()) {
            problem(key + QLatin1Char('.') + valueKey, tr("must be a string"));
            return std::nullopt;
        }
        return good ? std::optional(text.toString()) : std::nullopt;
    }

    void readTexts(const QJsonValue& value) {
        const auto screens = object(QStringLiteral("texts"), value);
        if (!screens) {
            return;
        }
        for (auto screen = screens->begin(); screen != screens->end(); ++screen) {
            const QString screenKey = QStringLiteral("texts.") + screen.key();
            // The screen is checked before its boxes, so a misspelt screen is told once and not
            // again for each box in it.
            const bool known = std::ranges::any_of(
                knownTextFields(),
                [&](const CatalogueField& field) { return field.screen == screen.key(); });
            if (!known) {
                problem(screenKey, tr("unknown screen"));
                continue;
            }
            const auto boxes = object(screenKey, screen.value());
            if (!boxes) {
                continue;
            }
            for (auto box = boxes->begin(); box != boxes->end(); ++box) {
                const QString key = screenKey + QLatin1Char('.') + box.key();
                const CatalogueField* field = findKnownTextField(screen.key(), box.key());
                if (!field) {
                    problem(key, tr("unknown box of the screen \"%1\"").arg(screen.key()));
                    continue;
                }
                const auto text =
                    entryValue(key, box.value(), QStringLiteral("text"), QStringLiteral("label"));
                if (!text) {
                    continue;
                }
                // A text that does not suit its field is told and skipped, and reading goes on
                // with the next box.
                if (const QString reason = textEditProblem(*field, *text); !reason.isEmpty()) {
                    problem(key, reason);
                    continue;
                }
                edits.texts.append({field, *text});
            }
        }
    }

    void readInjuries(const QJsonValue& value) {
        const auto injuries = object(QStringLiteral("injuries"), value);
        if (!injuries) {
            return;
        }
        for (auto entry = injuries->begin(); entry != injuries->end(); ++entry) {
            const QString key = QStringLiteral("injuries.") + entry.key();
            const InjurySlot* slot = nullptr;
            for (const InjurySlot& candidate : injurySlots()) {
                // Compared as text, so only the plain number matches: "1" finds slot 1, "01" finds
                // none.
                if (QString::number(candidate.number) == entry.key()) {
                    slot = &candidate;
                }
            }
            if (!slot) {
                problem(key,
                        tr("unknown injury slot; the slots are 1 to %1").arg(injurySlots().size()));
                continue;
            }
            const auto state =
                entryValue(key, entry.value(), QStringLiteral("state"), QStringLiteral("player"));
            if (!state) {
                continue;
            }
            // The same three forms injuryState writes. The words are tried before the hex form,
            // which must be exactly one byte.
            if (*state == kInjured) {
                edits.injuries.append({slot, slot->restoreByte});
            } else if (*state == kRemoved) {
                edits.injuries.append({slot, '\0'});
            } else if (const auto byte = hexValue(*state, 1)) {
                edits.injuries.append({slot, byte->at(0)});
            } else {
                problem(key + QStringLiteral(".state"),
                        tr("\"%1\" is not a state; use \"injured\", \"removed\" or a byte such as "
                           "\"0x41\"")
                            .arg(*state));
            }
        }
    }

    void readWage(const QJsonValue& value) {
        const QString key = QStringLiteral("wageLimit");
        // A value that is not a string takes the same way as an unknown name, and gets the same
        // message.
        std::optional<WageEdit> wage =
            value.isString() ? wageEditFromName(value.toString()) : std::nullopt;
        if (!wage) {
            problem(key, tr("must be \"25k\", \"50k\", \"100k\" or two bytes such as \"0x1234\""));
            return;
        }
        edits.wage = wage;
    }
};

}  // namespace

QByteArray modFromGame(const QByteArray& game) {
    // Put together by hand because a QJsonObject would sort the keys, and the mod would lose the
    // order of the fields.
    QByteArray json = "{\n  \"format\": " + quoted(kFormat) +
                      ",\n  \"version\": " + QByteArray::number(kVersion) + ",\n  \"texts\": {";
    QString screen;
    for (const CatalogueField& field : knownTextFields()) {
        // A new screen name closes the object before it and opens the next, so the fields of one
        // screen must stand together in the catalogue; a screen that came back later would be
        // written as a second key of the same name.
        if (field.screen != screen) {
            json += screen.isEmpty() ? "\n" : "\n    },\n";
            json += "    " + quoted(field.screen) + ": {\n";
            screen = field.screen;
        } else {
            json += ",\n";
        }
        // The field's full width is read and decoded, then boxText makes of it the text for the
        // mod.
        const QByteArray bytes = game.mid(field.field.readPosition.offset(), field.field.width);
        json += "      " + quoted(field.box) + ": {\"label\": " + quoted(field.label) +
                ", \"text\": " + quoted(field.boxText(CodePage::decode(bytes))) + "}";
    }
    json += "\n    }\n  },\n  \"injuries\": {\n";
    for (const InjurySlot& slot : injurySlots()) {
        // Read without a range check, so the game must be long enough to hold every slot's
        // position.
        const char byte = game.at(slot.position.offset());
        json += "    " + quoted(QString::number(slot.number)) +
                ": {\"player\": " + quoted(slot.name) +
                ", \"state\": " + quoted(injuryState(slot, byte)) + "}";
        // JSON allows no comma after the last entry, which is told by its slot number.
        json += slot.number == injurySlots().last().number ? "\n" : ",\n";
    }
    json += "  },\n  \"wageLimit\": " + quoted(wageName(game)) + "\n}\n";
    return json;
}

Result<GameEdits, QStringList> editsFromMod(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Without valid JSON there is nothing to read further, so this problem is returned alone, with
    // the place where parsing stopped.
    if (error.error != QJsonParseError::NoError) {
        return QStringList{
            tr("not valid JSON at character %1: %2").arg(error.offset).arg(error.errorString())};
    }
    if (!document.isObject()) {
        return QStringList{tr("a mod is a JSON object")};
    }
    ModReader reader;
    reader.read(document.object());
    // One problem is enough to hold back all the edits, so a mod is never applied in part.
    if (!reader.problems.isEmpty()) {
        return reader.problems;
    }
    return reader.edits;
}
