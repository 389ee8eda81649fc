#include "cli/json_output.h"

#include "cli/cli_failure.h"
#include "gamefile/file_pos.h"
#include "history/kept_original.h"
#include "mods/json_text.h"

#include <QCoreApplication>
#include <QJsonDocument>

JsonOption::JsonOption(CommandLine& line)
    : line_(line),
      option_(QStringLiteral("json"),
              QCoreApplication::translate("JsonOption", "Print the result as JSON.")) {
    line.parser().addOption(option_);
}

void printJson(const QJsonObject& object) {
    printData(QString::fromUtf8(
        Mods::withControlsEscaped(QJsonDocument(object).toJson(QJsonDocument::Indented))));
}

void printJson(const QJsonArray& array) {
    printData(QString::fromUtf8(
        Mods::withControlsEscaped(QJsonDocument(array).toJson(QJsonDocument::Indented))));
}

QJsonArray changesJson(const QList<Change>& changes) {
    QJsonArray array;
    for (const Change& change : changes) {
        array.append(QJsonObject{{QStringLiteral("position"), hexOffset(change.offset)},
                                 {QStringLiteral("change"), change.text}});
    }
    return array;
}

void printWriteSummary(const QString& gamePath, const QList<Change>& changes, bool written,
                       bool dryRun, bool keptNow) {
    const std::optional<KeptOriginal> kept = KeptOriginals::find(gamePath);
    printJson(QJsonObject{
        {QStringLiteral("file"), gamePath},
        {QStringLiteral("changes"), changesJson(changes)},
        {QStringLiteral("written"), written},
        {QStringLiteral("dryRun"), dryRun},
        {QStringLiteral("keptOriginal"), kept ? QJsonValue(kept->copyPath) : QJsonValue()},
        {QStringLiteral("keptNow"), keptNow},
    });
}
