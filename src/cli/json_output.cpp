#include "cli/json_output.h"

#include "cli/cli_failure.h"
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
    printOut(QString::fromUtf8(
        Mods::withControlsEscaped(QJsonDocument(object).toJson(QJsonDocument::Indented))));
}

void printJson(const QJsonArray& array) {
    printOut(QString::fromUtf8(
        Mods::withControlsEscaped(QJsonDocument(array).toJson(QJsonDocument::Indented))));
}
