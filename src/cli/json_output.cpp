#include "cli/json_output.h"

#include "cli/cli_failure.h"
#include "gamefile/file_pos.h"
#include "history/kept_original.h"
#include "mods/json_text.h"
#include "mods/mod_values.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

QJsonValue orNull(const QString& text) {
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

}  // namespace

JsonOption::JsonOption(CommandLine& line)
    : line_(line),
      option_(QStringLiteral("json"),
              QCoreApplication::translate("JsonOption", "Print the result as JSON.")) {
    // The option is registered here, so the object must be constructed before the line is parsed.
    // It keeps a reference to the line, which has to outlive it.
    line.parser().addOption(option_);
}

void printJson(const QJsonObject& object) {
    printData(QString::fromUtf8(
        Mods::withControlsEscaped(QJsonDocument(object).toJson(QJsonDocument::Indented))));
}

void printJsonText(const QByteArray& json) {
    printData(QString::fromUtf8(Mods::withControlsEscaped(json)));
}

void printJson(const QJsonArray& array) {
    printData(QString::fromUtf8(
        Mods::withControlsEscaped(QJsonDocument(array).toJson(QJsonDocument::Indented))));
}

QJsonObject changeItem(const QJsonValue& key, const QJsonValue& label, qint64 offset,
                       const QJsonValue& old, const QJsonValue& now, const QString& text) {
    return {{QStringLiteral("key"), key},
            {QStringLiteral("label"), label},
            {QStringLiteral("offset"), hexOffset(offset)},
            {QStringLiteral("old"), old},
            {QStringLiteral("new"), now},
            {QStringLiteral("text"), text}};
}

QJsonObject changeJson(const Change& change, QByteArrayView before, QByteArrayView after) {
    if (const CatalogueField* field = Mods::modField(change.key)) {
        return changeItem(change.key, field->label, change.offset, Mods::valueIn(before, *field),
                          Mods::valueIn(after, *field), change.text);
    }
    const auto bytes = [&change](QByteArrayView file) {
        return change.offset >= file.size()
                   ? QString()
                   : Mods::hexDigits(
                         file.sliced(change.offset)
                             .first(std::min(change.length, file.size() - change.offset)));
    };
    return changeItem(orNull(change.key), QJsonValue(), change.offset, bytes(before), bytes(after),
                      change.text);
}

QJsonArray changesJson(const QList<Change>& changes, QByteArrayView before, QByteArrayView after) {
    QJsonArray array;
    for (const Change& change : changes) {
        array.append(changeJson(change, before, after));
    }
    return array;
}

QJsonObject sourceJson(int step, const QDateTime& at, const QString& cause, const QString& mod) {
    return {{QStringLiteral("step"), step},
            {QStringLiteral("at"), at.toUTC().toString(Qt::ISODateWithMs)},
            {QStringLiteral("cause"), cause},
            {QStringLiteral("mod"), orNull(mod)}};
}

void printWriteSummary(const QString& gamePath, const QJsonArray& changes, bool written,
                       bool dryRun, bool keptNow, const QJsonObject& more) {
    const std::optional<KeptOriginal> kept = KeptOriginals::find(gamePath);
    QJsonObject summary{
        {QStringLiteral("file"), gamePath},
        {QStringLiteral("changes"), changes},
        {QStringLiteral("written"), written},
        {QStringLiteral("dryRun"), dryRun},
        {QStringLiteral("keptOriginal"), kept ? QJsonValue(kept->copyPath) : QJsonValue()},
        {QStringLiteral("keptNow"), keptNow},
    };
    for (auto item = more.begin(); item != more.end(); ++item) {
        summary.insert(item.key(), item.value());
    }
    printJson(summary);
}
