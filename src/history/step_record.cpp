#include "history/step_record.h"

#include "history/json_scan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <functional>
#include <iterator>
#include <utility>

namespace StepRecord {

namespace {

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

// A step's time as the history writes it, "2026-12-15T11:00:00.000Z", read without the general
// date parser, which costs more than the rest of the line; any other form, or a time that is
// none, goes to that parser.
QDateTime timeOf(const QString& text) {
    constexpr char16_t kForm[] = u"0000-00-00T00:00:00.000Z";
    constexpr qsizetype kLength = std::size(kForm) - 1;
    if (text.size() == kLength) {
        std::array<int, 7> parts{};
        qsizetype part = 0;
        bool matches = true;
        for (qsizetype i = 0; i < kLength && matches; ++i) {
            const char16_t c = text.at(i).unicode();
            if (kForm[i] != u'0') {
                matches = c == kForm[i];
                part += matches ? 1 : 0;
            } else if (c >= u'0' && c <= u'9') {
                parts.at(std::size_t(part)) = parts.at(std::size_t(part)) * 10 + (c - u'0');
            } else {
                matches = false;
            }
        }
        QDateTime at(QDate(parts[0], parts[1], parts[2]),
                     QTime(parts[3], parts[4], parts[5], parts[6]), Qt::UTC);
        if (matches && at.isValid()) {
            return at;
        }
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

// Bytes written as pairs of lowercase hexadecimal digits, as a line holds them.
std::optional<QByteArray> bytesOfHex(const QString& text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    QByteArray bytes(text.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        char& byte = bytes[i / 2];
        byte = i % 2 == 0 ? char(digit << 4) : char(byte | digit);
    }
    return bytes;
}

// Reads a step line member by member. A member of another kind than its own reads as a JSON
// document gives it (an empty text, no number, an empty list), so the checks that follow refuse
// the line where that matters; a member named twice counts as its last.
class LineReader {
public:
    explicit LineReader(QByteArrayView line) : scan_(line) {}

    std::optional<Step> step() {
        const bool read = scan_.next() == Kind::Object &&
                          scan_.members([this](QByteArrayView name) { return member(name); });
        if (!read || !scan_.finished()) {
            return std::nullopt;
        }
        step_.at = timeOf(at_);
        const std::optional<StepKind> kind = kindOf(kind_);
        if (step_.number <= 0 || !step_.at.isValid() || !kind || !before_ || !after_ ||
            !rangesSound_) {
            return std::nullopt;
        }
        step_.kind = *kind;
        step_.before = *before_;
        step_.after = *after_;
        return std::move(step_);
    }

private:
    using Kind = JsonScan::Kind;
    using Number = JsonScan::Number;

    bool member(QByteArrayView name) {
        if (name == QByteArrayView("step")) {
            return intOr(&step_.number, 0);
        }
        if (name == QByteArrayView("at")) {
            return stringOr(&at_);
        }
        if (name == QByteArrayView("kind")) {
            return stringOr(&kind_);
        }
        if (name == QByteArrayView("cause")) {
            return stringOr(&step_.cause);
        }
        if (name == QByteArrayView("before")) {
            return mark(&before_);
        }
        if (name == QByteArrayView("after")) {
            return mark(&after_);
        }
        if (name == QByteArrayView("target")) {
            return intOr(&step_.target, -1);
        }
        if (name == QByteArrayView("takesBack")) {
            step_.takesBack.clear();
            return each([this] {
                int number = 0;
                const bool read = intOr(&number, 0);
                step_.takesBack.append(number);
                return read;
            });
        }
        if (name == QByteArrayView("changes")) {
            step_.changes.clear();
            return each([this] { return change(); });
        }
        if (name == QByteArrayView("ranges")) {
            step_.ranges.clear();
            rangesSound_ = true;
            return each([this] { return range(); });
        }
        return scan_.skip();
    }

    // A text; any other value reads as otherwise.
    bool stringOr(QString* text, const QString& otherwise = QString()) {
        if (scan_.next() == Kind::String) {
            return scan_.string(text);
        }
        *text = otherwise;
        return scan_.skip();
    }

    // A number; any other value reads as none.
    bool numberOf(std::optional<Number>* number) {
        if (scan_.next() == Kind::Number) {
            return scan_.number(&number->emplace());
        }
        number->reset();
        return scan_.skip();
    }

    bool intOr(int* value, int otherwise) {
        std::optional<Number> number;
        const bool read = numberOf(&number);
        *value = number ? number->toInt(otherwise) : otherwise;
        return read;
    }

    // Each element of an array; any other value reads as an empty one.
    bool each(const std::function<bool()>& element) {
        if (scan_.next() == Kind::Array) {
            return scan_.elements(element);
        }
        return scan_.skip();
    }

    // The members of an object; any other value reads as an empty one.
    bool fields(const std::function<bool(QByteArrayView)>& member) {
        if (scan_.next() == Kind::Object) {
            return scan_.members(member);
        }
        return scan_.skip();
    }

    bool mark(std::optional<FileMark>* mark) {
        std::optional<Number> size;
        std::optional<QString> checksum;
        const bool read = fields([&](QByteArrayView name) {
            if (name == QByteArrayView("size")) {
                return numberOf(&size);
            }
            if (name == QByteArrayView("xxh128")) {
                const bool isText = scan_.next() == Kind::String;
                QString text;
                const bool taken = stringOr(&text);
                checksum = isText ? std::optional<QString>(text) : std::nullopt;
                return taken;
            }
            return scan_.skip();
        });
        *mark = size && checksum
                    ? std::optional<FileMark>(FileMark{size->toInteger(-2), checksum->toLatin1()})
                    : std::nullopt;
        return read;
    }

    bool change() {
        StepChange change;
        const bool read = fields([&](QByteArrayView name) {
            if (name == QByteArrayView("key")) {
                return stringOr(&change.key);
            }
            if (name == QByteArrayView("text")) {
                return stringOr(&change.text);
            }
            if (name == QByteArrayView("source")) {
                return stringOr(&change.source);
            }
            return scan_.skip();
        });
        step_.changes.append(std::move(change));
        return read;
    }

    bool range() {
        std::optional<Number> offset;
        QString before = QStringLiteral("?");
        QString after = QStringLiteral("?");
        const bool read = fields([&](QByteArrayView name) {
            if (name == QByteArrayView("offset")) {
                return numberOf(&offset);
            }
            if (name == QByteArrayView("old")) {
                return stringOr(&before, QStringLiteral("?"));
            }
            if (name == QByteArrayView("new")) {
                return stringOr(&after, QStringLiteral("?"));
            }
            return scan_.skip();
        });
        const std::optional<QByteArray> old = bytesOfHex(before);
        const std::optional<QByteArray> now = bytesOfHex(after);
        if (offset && offset->toInteger(-1) >= 0 && old && now) {
            step_.ranges.append(StepRange{offset->toInteger(-1), *old, *now});
        } else {
            rangesSound_ = false;
        }
        return read;
    }

    JsonScan scan_;
    Step step_;
    QString at_;
    QString kind_;
    std::optional<FileMark> before_;
    std::optional<FileMark> after_;
    bool rangesSound_ = true;
};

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

QByteArray line(const Step& step) {
    QJsonArray changes;
    for (const StepChange& change : step.changes) {
        QJsonObject object{{QStringLiteral("text"), change.text}};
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
    if (step.target >= 0) {
        object.insert(QStringLiteral("target"), step.target);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<Step> fromLine(QByteArrayView line) {
    return LineReader(line).step();
}

}  // namespace StepRecord
