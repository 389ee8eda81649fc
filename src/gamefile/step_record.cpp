/*
 * Turns one step of a file's history into one line of compact JSON and back. line() builds the
 * object from a Step; fromLine() parses such a line, and its helpers answer nullopt for a mark,
 * kind or range they cannot use, which makes fromLine() refuse the whole step. Both directions
 * search the same table of kind names. Optional fields are left out when writing and come back as
 * their empty values when reading.
 */
#include "gamefile/step_record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace StepRecord {

namespace {

// Searched by kind when writing and by text when reading. Changing a text makes lines already
// written with the old one unreadable, since fromLine() refuses a kind it does not find here.
constexpr std::array<std::pair<StepKind, const char*>, 5> kKinds{{
    {StepKind::Change, "change"},
    {StepKind::Undo, "undo"},
    {StepKind::Redo, "redo"},
    {StepKind::Back, "back"},
    {StepKind::Restore, "restore"},
}};

std::optional<StepKind> kindOf(const QString& name) {
    for (const auto& [kind, text] : kKinds) {
        if (name == QLatin1String(text)) {
            return kind;
        }
    }
    return std::nullopt;
}

QJsonObject markObject(const FileMark& mark) {
    return {{QStringLiteral("size"), mark.size},
            {QStringLiteral("xxh128"), QString::fromLatin1(mark.checksum)}};
}

// A value that is no object becomes an empty one, so its size is undefined and the mark is
// refused. A size with a fraction, such as 1.5, is still a number: it passes the check and comes
// out as -2.
std::optional<FileMark> markOf(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue size = object.value(QStringLiteral("size"));
    const QJsonValue checksum = object.value(QStringLiteral("xxh128"));
    if (!size.isDouble() || !checksum.isString()) {
        return std::nullopt;
    }
    return FileMark{size.toInteger(-2), checksum.toString().toLatin1()};
}

// Must run before fromHex, which skips characters it does not know instead of failing. "0a"
// passes, "0A" fails for its capital and "abc" for its odd length. Empty text passes: a range may
// have no bytes on one side.
bool isHex(const QString& text) {
    for (QChar c : text) {
        if (!c.isDigit() && !(c >= u'a' && c <= u'f')) {
            return false;
        }
    }
    return text.size() % 2 == 0;
}

std::optional<StepRange> rangeOf(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue offset = object.value(QStringLiteral("offset"));
    // A missing or non-text value becomes "?", which isHex() refuses, so it is not mistaken for an
    // empty run of bytes.
    const QString before = object.value(QStringLiteral("old")).toString(QStringLiteral("?"));
    const QString after = object.value(QStringLiteral("new")).toString(QStringLiteral("?"));
    // An offset with a fraction falls back to -1 and is refused together with the negative ones.
    if (!offset.isDouble() || offset.toInteger(-1) < 0 || !isHex(before) || !isHex(after)) {
        return std::nullopt;
    }
    return StepRange{offset.toInteger(), QByteArray::fromHex(before.toLatin1()),
                     QByteArray::fromHex(after.toLatin1())};
}

QJsonArray numbers(const QList<int>& list) {
    QJsonArray array;
    for (int number : list) {
        array.append(number);
    }
    return array;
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

// Compact JSON escapes a newline inside a text, so the one added at the end is the only one and a
// reader can split a file of steps at it.
QByteArray line(const Step& step) {
    QJsonArray changes;
    for (const StepChange& change : step.changes) {
        QJsonObject object{{QStringLiteral("text"), change.text}};
        // An empty key or source is left out; fromLine() reads a missing one as empty text, so
        // nothing is lost.
        if (!change.key.isEmpty()) {
            object.insert(QStringLiteral("key"), change.key);
        }
        if (!change.source.isEmpty()) {
            object.insert(QStringLiteral("source"), change.source);
        }
        changes.append(object);
    }
    QJsonArray ranges;
    for (const StepRange& range : step.ranges) {
        ranges.append(
            QJsonObject{{QStringLiteral("offset"), range.offset},
                        {QStringLiteral("old"), QString::fromLatin1(range.before.toHex())},
                        {QStringLiteral("new"), QString::fromLatin1(range.after.toHex())}});
    }
    QJsonObject object{
        {QStringLiteral("step"), step.number},
        {QStringLiteral("at"), step.at.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("kind"), kindName(step.kind)},
        {QStringLiteral("cause"), step.cause},
        {QStringLiteral("before"), markObject(step.before)},
        {QStringLiteral("after"), markObject(step.after)},
        {QStringLiteral("changes"), changes},
        {QStringLiteral("ranges"), ranges},
    };
    if (!step.takesBack.isEmpty()) {
        object.insert(QStringLiteral("takesBack"), numbers(step.takesBack));
    }
    // 0 is a real target and is written. A negative one means none: it is left out and read back
    // as -1.
    if (step.target >= 0) {
        object.insert(QStringLiteral("target"), step.target);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<Step> fromLine(QByteArrayView line) {
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    Step step;
    // A missing or non-numeric step becomes 0 and is refused below, as steps count from 1.
    step.number = object.value(QStringLiteral("step")).toInt(0);
    step.at = QDateTime::fromString(object.value(QStringLiteral("at")).toString(), Qt::ISODate);
    const std::optional<StepKind> kind = kindOf(object.value(QStringLiteral("kind")).toString());
    const std::optional<FileMark> before = markOf(object.value(QStringLiteral("before")));
    const std::optional<FileMark> after = markOf(object.value(QStringLiteral("after")));
    // These fields are required. Those read after this point fall back to empty values or -1 when
    // missing, except that a range which is present must be readable.
    if (step.number <= 0 || !step.at.isValid() || !kind || !before || !after) {
        return std::nullopt;
    }
    step.kind = *kind;
    step.before = *before;
    step.after = *after;
    step.cause = object.value(QStringLiteral("cause")).toString();
    step.target = object.value(QStringLiteral("target")).toInt(-1);
    for (const QJsonValue number : object.value(QStringLiteral("takesBack")).toArray()) {
        step.takesBack.append(number.toInt(0));
    }
    for (const QJsonValue value : object.value(QStringLiteral("changes")).toArray()) {
        const QJsonObject change = value.toObject();
        step.changes.append({change.value(QStringLiteral("key")).toString(),
                             change.value(QStringLiteral("text")).toString(),
                             change.value(QStringLiteral("source")).toString()});
    }
    for (const QJsonValue value : object.value(QStringLiteral("ranges")).toArray()) {
        const std::optional<StepRange> range = rangeOf(value);
        // One bad range refuses the step, since a shortened list would describe a different
        // change.
        if (!range) {
            return std::nullopt;
        }
        step.ranges.append(*range);
    }
    return step;
}

}  // namespace StepRecord
