/*
 * Turns history steps into what the tool shows: short phrases and change lines for the terminal,
 * and a JSON object for scripts. The terminal side is translated and passes names through
 * terminalSafe; the JSON side keeps fixed English words, UTC times and the texts as recorded. The
 * functions keep no state between calls, except that localTime reads the time zone once for the
 * whole run. takenBackBy is the one that looks across steps, and it relies on their order.
 */
#include "cli/step_text.h"

#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "fields/change_list.h"
#include "gamefile/file_pos.h"
#include "mods/mod_values.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>

#include <ctime>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("StepText", text);
}

QString numbers(const QList<int>& steps) {
    QStringList list;
    for (int step : steps) {
        list.append(QString::number(step));
    }
    return list.join(QStringLiteral(", "));
}

// These words are part of the JSON output, so they are not translated; stepKindText has the
// translated ones.
QString kindWord(StepKind kind) {
    switch (kind) {
        case StepKind::Change:
            return QStringLiteral("change");
        case StepKind::Undo:
            return QStringLiteral("undo");
        case StepKind::Redo:
            return QStringLiteral("redo");
        case StepKind::Back:
            return QStringLiteral("back");
        case StepKind::Restore:
            return QStringLiteral("restore");
    }
    return QString();
}

QJsonObject markJson(const FileMark& mark) {
    // fromLatin1 makes each byte one character, so the checksum goes out as the text it is held
    // as.
    return {{QStringLiteral("size"), mark.size},
            {QStringLiteral("checksum"), QString::fromLatin1(mark.checksum)}};
}

QJsonArray intsJson(const QList<int>& values) {
    QJsonArray array;
    for (int value : values) {
        array.append(value);
    }
    return array;
}

}  // namespace

QString stepKindText(const Step& step) {
    switch (step.kind) {
        case StepKind::Change:
            return QString();
        case StepKind::Undo:
            // An undo can take back several steps at once: one gives "undo of step 4", two give
            // "undo of steps 4, 3", in the order the list holds them.
            return step.takesBack.size() == 1 ? tr("undo of step %1").arg(step.takesBack.first())
                                              : tr("undo of steps %1").arg(numbers(step.takesBack));
        case StepKind::Redo:
            return tr("redo of step %1").arg(numbers(step.takesBack));
        case StepKind::Back:
            // Target 0 stands for the original, which has no step number of its own.
            return step.target == 0 ? tr("back to the original")
                                    : tr("back to step %1").arg(step.target);
        case StepKind::Restore:
            return tr("restore");
    }
    return QString();
}

QString stepChangesText(const QList<StepChange>& changes, const QString& indent) {
    QString text;
    for (const StepChange& change : changes) {
        // A mod's name is the mod maker's text, and the store a file like any other: neither may
        // lay out or act on the terminal.
        text += indent + terminalSafe(change.text);
        if (!change.source.isEmpty()) {
            text += tr(" (from %1)").arg(terminalSafe(change.source));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString localTime(const QDateTime& at) {
    // QDateTime reads the system's time zone again for every conversion, and parses its format
    // for every time it writes; a list converts a time a step. So the zone is read once, each
    // time converted by the C library as QDateTime converts it, and the digits written here.
    static const bool zoneRead = (tzset(), true);
    Q_UNUSED(zoneRead);
    const std::time_t seconds = std::time_t(at.toSecsSinceEpoch());
    std::tm local{};
    // Times before 1970, times the C library cannot convert and years that do not fit four digits
    // go to Qt instead. The year limit also protects the writing below, which has exactly four
    // places for it.
    if (at.toMSecsSinceEpoch() < 0 || !localtime_r(&seconds, &local) || local.tm_year + 1900 < 1 ||
        local.tm_year + 1900 > 9999) {
        return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    QString text = QStringLiteral("0000-00-00 00:00:00");
    // Writes value's digits backwards from just before end and stops when none are left, so the
    // zeros already in the text serve as padding. With put(7, 3) the 3 lands at index 6 and index
    // 5 stays 0, giving "03"; a value of 0 writes nothing and leaves "00". A value with more
    // digits than its field would run into the separator.
    const auto put = [&text](qsizetype end, int value) {
        for (qsizetype i = end - 1; value > 0; --i, value /= 10) {
            text[i] = QChar(char16_t(u'0' + value % 10));
        }
    };
    put(4, local.tm_year + 1900);
    // tm_mon counts from 0, so March is 2 there and is written as 03.
    put(7, local.tm_mon + 1);
    put(10, local.tm_mday);
    put(13, local.tm_hour);
    put(16, local.tm_min);
    put(19, local.tm_sec);
    return text;
}

QHash<int, int> takenBackBy(const QList<Step>& steps) {
    QHash<int, int> taken;
    for (const Step& step : steps) {
        // Needs the steps oldest first, since a later step overrides an earlier one. If step 4
        // undoes step 3, the map holds 3 -> 4; if step 5 then redoes step 3, the entry goes. An
        // undo after that puts 3 back with its own number. Back and restore steps leave the map
        // alone.
        for (int number : step.takesBack) {
            if (step.kind == StepKind::Undo) {
                taken.insert(number, step.number);
            } else if (step.kind == StepKind::Redo) {
                taken.remove(number);
            }
        }
    }
    return taken;
}

QJsonObject stepJson(const Step& step) {
    QJsonArray changes;
    for (const StepChange& change : step.changes) {
        const CatalogueField* field = Mods::modField(change.key);
        const QString label = field ? field->label : QString();
        // A value that was not recorded becomes null, while a recorded empty text stays an empty
        // string, so a reader can tell the two apart.
        const auto value = [](const std::optional<QString>& held) {
            return held ? QJsonValue(*held) : QJsonValue();
        };
        QJsonObject item = changeItem(change.key.isEmpty() ? QJsonValue() : QJsonValue(change.key),
                                      label.isEmpty() ? QJsonValue() : QJsonValue(label),
                                      std::max<qint64>(change.offset, 0), value(change.old),
                                      value(change.now), change.text);
        // A negative offset means none was recorded. changeItem was handed 0 in its place, and
        // that must be replaced by null here, or the change would seem to lie at the start of the
        // file.
        if (change.offset < 0) {
            item.insert(QStringLiteral("offset"), QJsonValue());
        }
        item.insert(QStringLiteral("source"),
                    sourceJson(step.number, step.at, step.cause, change.source));
        changes.append(item);
    }
    QJsonArray ranges;
    for (const StepRange& range : step.ranges) {
        ranges.append(
            QJsonObject{{QStringLiteral("offset"), hexOffset(range.offset)},
                        {QStringLiteral("before"), QString::fromLatin1(range.before.toHex())},
                        {QStringLiteral("after"), QString::fromLatin1(range.after.toHex())}});
    }
    QJsonObject object{{QStringLiteral("number"), step.number},
                       {QStringLiteral("at"), step.at.toUTC().toString(Qt::ISODateWithMs)},
                       {QStringLiteral("kind"), kindWord(step.kind)},
                       {QStringLiteral("cause"), step.cause},
                       {QStringLiteral("changes"), changes},
                       {QStringLiteral("before"), markJson(step.before)},
                       {QStringLiteral("after"), markJson(step.after)},
                       {QStringLiteral("ranges"), ranges}};
    // Present only where it has something to say: readers must expect the key to be absent, not an
    // empty array.
    if (!step.takesBack.isEmpty()) {
        object.insert(QStringLiteral("takesBack"), intsJson(step.takesBack));
    }
    // Written for a back step alone, where 0 means the original.
    if (step.kind == StepKind::Back) {
        object.insert(QStringLiteral("target"), step.target);
    }
    return object;
}
