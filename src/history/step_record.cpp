/*
 * Translates steps between memory and JSON. fromLine reads a whole step from one line and refuses
 * it if a part it needs is missing or malformed, while changesText and numbersText write single
 * lists that changesOf and numbersOf read back. Both ways of reading share changesIn and
 * numbersIn, so a list means the same in a line as in a text of its own. Whether the values agree
 * with each other is left to faultOf.
 */
#include "history/step_record.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace StepRecord {

namespace {

// The one table for both directions. These words are what is stored, so changing one would leave
// the steps already written with it unreadable.
constexpr std::array<std::pair<StepKind, const char*>, 5> kKinds{{
    {StepKind::Change, "change"},
    {StepKind::Undo, "undo"},
    {StepKind::Redo, "redo"},
    {StepKind::Back, "back"},
    {StepKind::Restore, "restore"},
}};

// A whole number that fits an int, written as JSON writes it; anything else is none.
std::optional<int> intOf(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    // toInt gives the -1 for a number with a fraction or one too large for an int, so 2.5 is
    // refused just as a negative number is.
    const int number = value.toInt(-1);
    return number >= 0 && double(number) == value.toDouble() ? std::optional<int>(number)
                                                             : std::nullopt;
}

std::optional<FileMark> markOf(const QJsonValue& value) {
    const QJsonValue size = value[QStringLiteral("size")];
    const QJsonValue checksum = value[QStringLiteral("xxh128")];
    // Indexing a value that is no object gives an undefined one, so a missing mark fails this test
    // as well.
    if (!size.isDouble() || !checksum.isString()) {
        return std::nullopt;
    }
    return FileMark{size.toInteger(-2), checksum.toString().toLatin1()};
}

// Bytes written as pairs of lowercase hexadecimal digits, as a line holds them.
std::optional<QByteArray> bytesOfHex(const QJsonValue& value) {
    if (!value.isString()) {
        return std::nullopt;
    }
    // A character outside Latin-1 does not survive this as a digit, so the loop below refuses it.
    const QByteArray text = value.toString().toLatin1();
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return std::nullopt;
        }
    }
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    // fromHex skips what is no digit instead of failing, so the checks above are what refuse bad
    // text. "0aff" gives two bytes, while "0AFF" and "0af" give none.
    return QByteArray::fromHex(text);
}

// One malformed range refuses the whole list: leaving it out would let the step be written back
// with some of its bytes missing.
std::optional<QList<StepRange>> rangesOf(const QJsonValue& value) {
    QList<StepRange> ranges;
    for (const auto& each : value.toArray()) {
        const QJsonValue offset = each[QStringLiteral("offset")];
        const std::optional<QByteArray> before = bytesOfHex(each[QStringLiteral("old")]);
        const std::optional<QByteArray> after = bytesOfHex(each[QStringLiteral("new")]);
        if (!each.isObject() || !offset.isDouble() || offset.toInteger(-1) < 0 || !before ||
            !after) {
            return std::nullopt;
        }
        ranges.append({offset.toInteger(-1), *before, *after});
    }
    return ranges;
}

// More lenient than rangesOf, refusing nothing: a missing text reads as empty and a missing offset
// as -1. old and now stay unset when absent, which keeps "no value" apart from an empty one.
QList<StepChange> changesIn(const QJsonArray& array) {
    QList<StepChange> changes;
    for (const auto& each : array) {
        const auto text = [&each](const char* name) -> std::optional<QString> {
            const QJsonValue value = each[QLatin1String(name)];
            return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
        };
        StepChange change{each[QStringLiteral("key")].toString(),
                          each[QStringLiteral("text")].toString(),
                          each[QStringLiteral("source")].toString()};
        change.offset = each[QStringLiteral("offset")].toInteger(-1);
        change.old = text("old");
        change.now = text("new");
        changes.append(change);
    }
    return changes;
}

QList<int> numbersIn(const QJsonArray& array) {
    QList<int> numbers;
    for (const auto& each : array) {
        // An entry that is no whole number becomes 0 rather than being dropped. Steps count from
        // 1, so faultOf then tells the 0 as a step that does not exist; [3,"x"] reads as 3 and 0.
        numbers.append(intOf(each).value_or(0));
    }
    return numbers;
}

std::optional<QJsonArray> arrayOf(const QByteArray& text) {
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parsed);
    // Valid JSON of another shape, such as an object, is refused too.
    if (parsed.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    return document.array();
}

}  // namespace

QString kindName(StepKind kind) {
    for (const auto& [each, text] : kKinds) {
        if (each == kind) {
            return QLatin1String(text);
        }
    }
    return {};
}

std::optional<StepKind> kindNamed(const QString& name) {
    for (const auto& [kind, text] : kKinds) {
        // The match is exact, so "Undo" with a capital is no kind.
        if (name == QLatin1String(text)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<Step> fromLine(QByteArrayView line) {
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    Step step;
    // Intentionally no early return: a number that is missing or malformed becomes 0, which the
    // joint check below refuses.
    step.number = intOf(object.value(QStringLiteral("step"))).value_or(0);
    step.at = QDateTime::fromString(object.value(QStringLiteral("at")).toString(), Qt::ISODate);
    step.cause = object.value(QStringLiteral("cause")).toString();
    step.changes = changesIn(object.value(QStringLiteral("changes")).toArray());
    step.takesBack = numbersIn(object.value(QStringLiteral("takesBack")).toArray());
    // Only a step of kind Back needs a target, so its absence does not refuse the line; -1 marks
    // it as not given.
    step.target = intOf(object.value(QStringLiteral("target"))).value_or(-1);
    const std::optional<StepKind> kind = kindNamed(object.value(QStringLiteral("kind")).toString());
    const std::optional<FileMark> before = markOf(object.value(QStringLiteral("before")));
    const std::optional<FileMark> after = markOf(object.value(QStringLiteral("after")));
    const std::optional<QList<StepRange>> ranges = rangesOf(object.value(QStringLiteral("ranges")));
    // Must come before the values are taken out below, since each of these optionals may be empty
    // until it has passed.
    if (step.number <= 0 || !step.at.isValid() || !kind || !before || !after || !ranges) {
        return std::nullopt;
    }
    step.kind = *kind;
    step.before = *before;
    step.after = *after;
    step.ranges = *ranges;
    return step;
}

QByteArray changesText(const QList<StepChange>& changes) {
    QJsonArray array;
    for (const StepChange& change : changes) {
        // The text is written even when empty. The other fields are left out when they hold their
        // default, which changesIn puts back: an offset of -1 is not written and reads back as -1.
        QJsonObject object{{QStringLiteral("text"), change.text}};
        if (!change.key.isEmpty()) {
            object.insert(QStringLiteral("key"), change.key);
        }
        if (!change.source.isEmpty()) {
            object.insert(QStringLiteral("source"), change.source);
        }
        if (change.offset >= 0) {
            object.insert(QStringLiteral("offset"), change.offset);
        }
        // Tested for being set, not for being empty, so an old value that is an empty string is
        // still written.
        if (change.old) {
            object.insert(QStringLiteral("old"), *change.old);
        }
        if (change.now) {
            object.insert(QStringLiteral("new"), *change.now);
        }
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<StepChange>> changesOf(const QByteArray& text) {
    const std::optional<QJsonArray> array = arrayOf(text);
    // Nothing means the text is no JSON array; an array without entries gives an empty list
    // instead.
    return array ? std::optional<QList<StepChange>>(changesIn(*array)) : std::nullopt;
}

// Keeps the order of the list: 4 and 3 become [4,3].
QByteArray numbersText(const QList<int>& numbers) {
    QJsonArray array;
    for (const int number : numbers) {
        array.append(number);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<int>> numbersOf(const QByteArray& text) {
    const std::optional<QJsonArray> array = arrayOf(text);
    return array ? std::optional<QList<int>>(numbersIn(*array)) : std::nullopt;
}

}  // namespace StepRecord
