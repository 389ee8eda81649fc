/*
 * Tells where a game file's values come from, by reading its history and wording each source as
 * text or JSON. A history that cannot be read is returned as the error.
 */
#include "cli/value_source_text.h"

#include "cli/history_access.h"
#include "cli/json_output.h"
#include "cli/step_text.h"
#include "cli/terminal_text.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FieldCommands", text);
}

}  // namespace

CliResult<QHash<QString, ValueSource>> sourcesOf(const QString& gamePath,
                                                 const std::optional<QByteArray>& now) {
    const CliResult<GameHistory> history = readHistory(gamePath, GameHistory::Depth::Quick);
    if (!history.ok()) {
        return history.error();
    }
    // Only a warning: the sources are still returned when the file has moved on.
    warnOfStanding(gamePath, history.value(), history.value().standingOf(now));
    return valueSources(history.value());
}

QString sourceText(const ValueSource& source) {
    // The time and the cause are filled in one call, so a cause that holds "%2" is shown as it is.
    QString text = tr("set by step %1 (%2, %3)")
                       .arg(source.step)
                       .arg(localTime(source.at), terminalSafe(source.cause));
    if (!source.source.isEmpty()) {
        text += tr(", from %1").arg(terminalSafe(source.source));
    }
    return text;
}

QJsonObject sourceJson(const ValueSource& source) {
    return sourceJson(source.step, source.at, source.cause, source.source);
}
