/*
 * Turns the JSON text of a mod into a checked Mod and writes a Mod back as JSON. readMod parses
 * the text, looks for repeated keys, then hands the top-level object to a Reader, which passes
 * version 1 to readModV1 and reads version 2 itself. Reader's methods share one growing list of
 * problems: they add to it and carry on where they can, so one reading can report several
 * mistakes, and a Mod is returned only when the list stays empty. Entries are checked alone first
 * and against each other afterwards. writeMod builds its text by hand and does not check the
 * entries.
 */
#include "mods/mod_file.h"

#include "gamefile/edition.h"
#include "mods/entry_overlaps.h"
#include "mods/json_keys.h"
#include "mods/json_text.h"
#include "mods/mod_v1.h"
#include "mods/mod_values.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Mods {

namespace {

const QString kFormat = QStringLiteral("korvane-mod");
// Both the version written and the newer one accepted, so raising it also makes read refuse
// version 2 files.
constexpr int kVersion = 2;

QString tr(const char* text) {
    return QCoreApplication::translate("ModFile", text);
}

// A JSON string, escaped as QJsonDocument escapes it.
QByteArray quoted(const QString& text) {
    // QJsonDocument holds an array or an object at its top, so the string travels in an array of
    // one and loses the brackets afterwards: a"b gives ["a\"b"], then "a\"b".
    const QByteArray array =
        withControlsEscaped(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}

QString changePlace(qsizetype index) {
    return QStringLiteral("changes[%1]").arg(index);
}

// Good for one reading: entries and problems pile up and are not cleared. The mod may be
// incomplete whenever problems is not empty.
class Reader {
public:
    Mod mod;
    QList<ModProblem> problems;

    // A wrong format is noted but the version is still looked at; a wrong version ends the
    // reading, since it decides which rules the other keys follow.
    void read(const QJsonObject& object) {
        const QJsonValue format = object.value(QStringLiteral("format"));
        if (format.isUndefined()) {
            problem(QStringLiteral("format"),
                    tr("missing; a mod starts with \"format\": \"%1\"").arg(kFormat));
        } else if (format.toString() != kFormat) {
            problem(QStringLiteral("format"), tr("must be \"%1\"").arg(kFormat));
        }
        const QJsonValue version = object.value(QStringLiteral("version"));
        if (version == QJsonValue(1)) {
            mod.version = 1;
            readModV1(object, mod, problems);
            return;
        }
        // Compared as JSON values, so the string "2" does not pass for the number.
        if (version != QJsonValue(kVersion)) {
            problem(QStringLiteral("version"), tr("must be 1 or 2, the versions this tool reads"));
            return;
        }
        readV2(object);
    }

private:
    void problem(const QString& place, const QString& reason) {
        problems.append({place, QStringLiteral("%1: %2").arg(place, reason)});
    }

    void readV2(const QJsonObject& object) {
        const QHash<QString, QString ModInfo::*> infos = {
            {QStringLiteral("name"), &ModInfo::name},
            {QStringLiteral("author"), &ModInfo::author},
            {QStringLiteral("description"), &ModInfo::description},
        };
        for (auto part = object.begin(); part != object.end(); ++part) {
            const QString key = part.key();
            if (infos.contains(key)) {
                if (!part.value().isString()) {
                    problem(key, tr("must be a string"));
                }
                // toString gives an empty text for a value that is not a string; the problem noted
                // above keeps such a mod from being returned.
                mod.info.*infos.value(key) = part.value().toString();
            } else if (key == QStringLiteral("changes")) {
                readChanges(part.value());
            } else if (key != QStringLiteral("format") && key != QStringLiteral("version")) {
                problem(key, tr("unknown key; a mod holds \"format\", \"version\", \"name\", "
                                "\"author\", \"description\" and \"changes\""));
            }
        }
        if (!object.contains(QStringLiteral("changes"))) {
            problem(QStringLiteral("changes"), tr("missing; a mod lists its changes there"));
        }
    }

    void readChanges(const QJsonValue& value) {
        if (!value.isArray()) {
            problem(QStringLiteral("changes"), tr("must be an array"));
            return;
        }
        const QJsonArray changes = value.toArray();
        // Runs parallel to mod.entries and holds each entry's index in the JSON array. If
        // changes[1] is refused, entries 0 and 1 came from changes[0] and changes[2], and messages
        // must name those.
        QList<qsizetype> places;
        const qsizetype before = problems.size();
        for (qsizetype index = 0; index < changes.size(); ++index) {
            if (auto entry = readChange(index, changes.at(index))) {
                mod.entries.append(*entry);
                places.append(index);
            }
        }
        checkTwice(places);
        // Entries are compared with each other only when this array gave no problem. A wrong
        // "name" elsewhere does not hold the check back, as the count starts at this array.
        if (problems.size() == before) {
            problems += overlappingEntries(
                mod.entries, [&](qsizetype entry) { return changePlace(places.at(entry)); });
        }
    }

    // Each field once: a second entry for it would quietly undo the first.
    void checkTwice(const QList<qsizetype>& places) {
        QHash<QString, qsizetype> first;
        for (qsizetype entry = 0; entry < mod.entries.size(); ++entry) {
            const ModEntry& each = mod.entries.at(entry);
            // A raw entry's key is its offset, and several may name one field, so the rule of one
            // entry per field does not apply to it.
            if (each.kind == EntryKind::Raw) {
                continue;
            }
            // The map keeps the earliest entry of a field, so a third one is also told against the
            // first.
            if (first.contains(each.key)) {
                problem(changePlace(places.at(entry)) + QStringLiteral(".field"),
                        tr("%1 is given twice (%2 too); give each field once")
                            .arg(each.key, changePlace(places.at(first.value(each.key)))));
            } else {
                first.insert(each.key, entry);
            }
        }
    }

    // Empty both for an absent key and for one that is not a string, but only the second is noted
    // as a problem; callers that require the key test contains themselves. A JSON null counts as
    // present and wrong.
    std::optional<QString> stringAt(const QJsonObject& change, const QString& place,
                                    const QString& key) {
        const QJsonValue value = change.value(key);
        if (value.isUndefined()) {
            return std::nullopt;
        }
        if (!value.isString()) {
            problem(place + QLatin1Char('.') + key, tr("must be a string"));
            return std::nullopt;
        }
        return value.toString();
    }

    std::optional<ModEntry> readChange(qsizetype index, const QJsonValue& value) {
        const QString place = changePlace(index);
        if (!value.isObject()) {
            problem(place, tr("must be an object with \"field\" or \"offset\", \"old\" and "
                              "\"new\""));
            return std::nullopt;
        }
        const QJsonObject change = value.toObject();
        const qsizetype before = problems.size();
        for (auto part = change.begin(); part != change.end(); ++part) {
            static const QStringList kKeys = {QStringLiteral("field"), QStringLiteral("label"),
                                              QStringLiteral("offset"), QStringLiteral("old"),
                                              QStringLiteral("new")};
            if (!kKeys.contains(part.key())) {
                problem(place + QLatin1Char('.') + part.key(),
                        tr("unknown key; a change holds \"field\", \"label\", \"offset\", "
                           "\"old\" and \"new\""));
            }
        }
        // Called for its type check alone; the label's text is dropped.
        stringAt(change, place, QStringLiteral("label"));
        const std::optional<QString> key = stringAt(change, place, QStringLiteral("field"));
        const std::optional<QString> oldValue = stringAt(change, place, QStringLiteral("old"));
        const std::optional<QString> newValue = stringAt(change, place, QStringLiteral("new"));
        const CatalogueField* field = key ? modField(*key) : nullptr;
        if (key && !field) {
            problem(place + QStringLiteral(".field"),
                    tr("unknown field \"%1\"; korvane-cli fields lists them").arg(*key));
        }
        // Testing contains keeps a "new" of the wrong type, already told by stringAt, from being
        // called missing as well.
        if (!newValue && !change.contains(QStringLiteral("new"))) {
            problem(place + QStringLiteral(".new"), tr("missing; a change gives its new value"));
        }
        std::optional<ModEntry> entry;
        // "offset" decides first: with a "field" beside it the change is still raw, and the field
        // only says where the bytes must lie.
        if (change.contains(QStringLiteral("offset"))) {
            entry = readRaw(place, change, field, oldValue, newValue);
        } else if (!key && !change.contains(QStringLiteral("field"))) {
            problem(place, tr("names neither a \"field\" nor an \"offset\""));
        } else if (field && newValue) {
            entry = readField(place, *field, oldValue, *newValue);
        }
        // An entry is kept only if this change added no problem, so the steps above can go on
        // after a mistake and readField can return an entry with a bad value.
        return problems.size() == before ? entry : std::nullopt;
    }

    std::optional<ModEntry> readField(const QString& place, const CatalogueField& field,
                                      const std::optional<QString>& oldValue,
                                      const QString& newValue) {
        ModEntry entry = fieldEntry(field, newValue, oldValue);
        if (const QString reason = valueProblem(field, newValue); !reason.isEmpty()) {
            problem(place + QStringLiteral(".new"), reason);
        }
        if (oldValue) {
            if (const QString reason = valueProblem(field, *oldValue); !reason.isEmpty()) {
                problem(place + QStringLiteral(".old"), reason);
            }
        }
        return entry;
    }

    std::optional<QByteArray> rawBytes(const QString& place, const QString& key,
                                       const std::optional<QString>& digits) {
        if (!digits) {
            return std::nullopt;
        }
        std::optional<QByteArray> bytes = bytesFromDigits(*digits);
        if (!bytes) {
            problem(place + QLatin1Char('.') + key,
                    tr("\"%1\" is not bytes; give an even number of hexadecimal digits, such as "
                       "\"41420a\"")
                        .arg(*digits));
        }
        return bytes;
    }

    // Bytes at an offset: outside every field, or, naming one, inside that field's bytes (what
    // the mod maker writes for a field changed as no screen writes it).
    std::optional<ModEntry> readRaw(const QString& place, const QJsonObject& change,
                                    const CatalogueField* field,
                                    const std::optional<QString>& oldDigits,
                                    const std::optional<QString>& newDigits) {
        const std::optional<QString> name = stringAt(change, place, QStringLiteral("offset"));
        const std::optional<qint64> offset = name ? offsetFromName(*name) : std::nullopt;
        if (name && !offset) {
            problem(place + QStringLiteral(".offset"),
                    tr("\"%1\" is not an offset; give \"0x\" and hexadecimal digits, such as "
                       "\"0x13F2A0\"")
                        .arg(*name));
        }
        if (!oldDigits && !change.contains(QStringLiteral("old"))) {
            problem(place + QStringLiteral(".old"),
                    tr("missing; bytes at an offset give the old bytes too"));
        }
        const std::optional<QByteArray> oldBytes =
            rawBytes(place, QStringLiteral("old"), oldDigits);
        const std::optional<QByteArray> newBytes =
            rawBytes(place, QStringLiteral("new"), newDigits);
        // Each of the three is empty only after a problem was noted, here or in readChange, so no
        // further message is needed.
        if (!offset || !oldBytes || !newBytes) {
            return std::nullopt;
        }
        if (oldBytes->size() != newBytes->size()) {
            problem(place,
                    tr("\"old\" holds %1 bytes and \"new\" %2; give as many old bytes as new")
                        .arg(oldBytes->size())
                        .arg(newBytes->size()));
            return std::nullopt;
        }
        const ByteRange range{offset.value_or(0), newBytes->size()};
        // A change may end exactly at the file's length. Tested before checkRawPlace, which walks
        // the range byte by byte.
        if (range.end() > kEdition16Length) {
            problem(place + QStringLiteral(".offset"),
                    tr("the bytes reach past the end of the game file (%1 bytes)")
                        .arg(kEdition16Length));
            return std::nullopt;
        }
        if (!checkRawPlace(place, range, field)) {
            return std::nullopt;
        }
        ModEntry entry;
        entry.kind = EntryKind::Raw;
        entry.field = field;
        entry.key = offsetName(range.offset);
        entry.offset = range.offset;
        entry.oldBytes = *oldBytes;
        entry.newBytes = *newBytes;
        return entry;
    }

    // Stops at the first byte out of place, so one change gives at most one problem here. With a
    // field named, each byte must lie in its region: for a region of bytes 10 to 13, a change of 3
    // bytes at 12 fails at 14. With none named, no byte may belong to a known field.
    bool checkRawPlace(const QString& place, const ByteRange& range, const CatalogueField* field) {
        const QList<ByteRange> region = field ? regionOf(*field) : QList<ByteRange>{};
        for (qint64 at = range.offset; at < range.end(); ++at) {
            const bool inField = std::ranges::any_of(region, [&](const ByteRange& each) {
                return at >= each.offset && at < each.end();
            });
            if (field && !inField) {
                problem(place + QStringLiteral(".offset"),
                        tr("the byte at %1 lies outside the field %2 that the change names")
                            .arg(offsetName(at), modKey(*field)));
                return false;
            }
            if (const CatalogueField* known = fieldAt(at); !field && known) {
                problem(place + QStringLiteral(".offset"),
                        tr("the byte at %1 belongs to the field %2; change it as \"field\": "
                           "\"%2\" with its value")
                            .arg(offsetName(at), modKey(*known)));
                return false;
            }
        }
        return true;
    }
};

// QJsonObject would sort the keys, so the line is put together as text, which keeps field and
// label ahead of the values. The strings go through quoted, since nothing else escapes them here.
QByteArray entryLine(const ModEntry& entry) {
    QByteArray line = "{";
    if (entry.field) {
        line += "\"field\": " + quoted(modKey(*entry.field)) +
                ", \"label\": " + quoted(entry.field->label) + ", ";
    }
    if (entry.kind == EntryKind::Raw) {
        line += "\"offset\": " + quoted(offsetName(entry.offset)) +
                ", \"old\": " + quoted(hexDigits(entry.oldBytes)) +
                ", \"new\": " + quoted(hexDigits(entry.newBytes));
    } else {
        if (entry.oldValue) {
            line += "\"old\": " + quoted(*entry.oldValue) + ", ";
        }
        line += "\"new\": " + quoted(entry.newValue);
    }
    return line + "}";
}

}  // namespace

// Two failures end the reading at once with a single problem: text that does not parse, and a top
// level that is not an object, where repeated keys already found are dropped. After that the
// problems are returned together, repeated keys first.
Result<Mod, ModError> readMod(QByteArrayView json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        return ModError{
            ModError::Kind::NotJson,
            {{QString(), tr("not valid JSON at %1: %2")
                             .arg(placeInText(json, error.offset), error.errorString())}}};
    }
    // Only once Qt's parser has accepted the text, whose nesting it bounds: the check keeps the
    // place of every open object and array.
    QList<ModProblem> problems = repeatedKeys(json);
    if (!document.isObject()) {
        return ModError{ModError::Kind::NotAMod,
                        {{QString(), tr("the top level: a mod is a JSON object")}}};
    }
    Reader reader;
    reader.read(document.object());
    problems += reader.problems;
    if (!problems.isEmpty()) {
        return ModError{ModError::Kind::NotAMod, problems};
    }
    return reader.mod;
}

// True says only that "format" matches; readMod may still refuse the version or the changes. Text
// that does not parse gives a null document, which is no object, so the answer is false.
bool namesModFormat(QByteArrayView json) {
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray());
    return document.isObject() && document.object().value(QStringLiteral("format")) == kFormat;
}

// Written as version 2 whatever mod.version says. An info line can end in a comma because
// "changes" always follows it.
QByteArray writeMod(const Mod& mod) {
    QByteArray json = "{\n  \"format\": " + quoted(kFormat) +
                      ",\n  \"version\": " + QByteArray::number(kVersion) + ",\n";
    const std::pair<const char*, const QString*> infos[] = {
        {"name", &mod.info.name},
        {"author", &mod.info.author},
        {"description", &mod.info.description},
    };
    for (const auto& [key, text] : infos) {
        if (!text->isEmpty()) {
            json += "  \"" + QByteArray(key) + "\": " + quoted(*text) + ",\n";
        }
    }
    json += "  \"changes\": [";
    for (qsizetype index = 0; index < mod.entries.size(); ++index) {
        // The separator goes before each entry, without a comma for the first, so none is left
        // after the last.
        json += (index == 0 ? "\n    " : ",\n    ") + entryLine(mod.entries.at(index));
    }
    json += mod.entries.isEmpty() ? "]\n}\n" : "\n  ]\n}\n";
    return json;
}

}  // namespace Mods
