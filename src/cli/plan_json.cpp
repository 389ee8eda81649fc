/*
 * Turns mod entries and plans into JSON objects for the tool's output. entryJson describes one
 * entry; entryOfMod adds the mod it came from, and obstaclesJson uses that for conflicts and
 * left-out entries. Plans refer to mods by their index in the list passed along, so that list must
 * be the one the plan was made from, in the same order.
 */
#include "cli/plan_json.h"

#include "cli/json_output.h"
#include "mods/mod_values.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("PlanJson", text);
}

QString quoted(const QString& value) {
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// As mod info names the entry: its field and label, raw bytes by their offset and length.
QString entryName(const Mods::ModEntry& entry) {
    // An entry that is not raw must have a field, as it is used here unchecked. A raw entry may
    // have none: one byte reads "key (1 byte)", or "key (1 byte of field)" when it lies in a
    // field.
    if (entry.kind != Mods::EntryKind::Raw) {
        return QStringLiteral("%1 (%2)").arg(entry.key, entry.field->label);
    }
    const QString bytes =
        entry.newBytes.size() == 1 ? tr("1 byte") : tr("%1 bytes").arg(entry.newBytes.size());
    return entry.field ? tr("%1 (%2 of %3)").arg(entry.key, bytes, Mods::modKey(*entry.field))
                       : QStringLiteral("%1 (%2)").arg(entry.key, bytes);
}

QJsonObject entryOfMod(const Mods::SourcedMod& mod, qsizetype entry) {
    QJsonObject object = entryJson(mod.mod.entries.at(entry));
    object.insert(QStringLiteral("mod"), mod.source);
    return object;
}

}  // namespace

QJsonObject entryJson(const Mods::ModEntry& entry) {
    // No value means the mod accepts whatever the file holds: the sentence then says any, without
    // quotes, and the JSON's old value is null. An expected empty text is shown as "" and so stays
    // distinct.
    const std::optional<QString> old = Mods::expectedValue(entry);
    const QString now = Mods::broughtValue(entry);
    const QString text = QStringLiteral("%1: %2 -> %3")
                             .arg(entryName(entry), old ? quoted(*old) : tr("any"), quoted(now));
    const qint64 offset = entry.kind == Mods::EntryKind::Raw
                              ? entry.offset
                              : entry.field->field.readPosition.offset();
    return changeItem(entry.field ? QJsonValue(Mods::modKey(*entry.field)) : QJsonValue(),
                      entry.field ? QJsonValue(entry.field->label) : QJsonValue(), offset,
                      old ? QJsonValue(*old) : QJsonValue(), now, text);
}

QJsonArray planChangesJson(const Mods::Plan& plan, const QList<Mods::SourcedMod>& mods) {
    QJsonArray changes;
    for (qsizetype i = 0; i < plan.changes.size(); ++i) {
        QJsonObject change = changeJson(plan.changes.at(i), plan.original, plan.changed);
        // value() gives -1 when the source list is shorter than the changes, and the range check
        // turns that or a bad index into a null mod.
        const qsizetype mod = plan.changeSources.value(i, -1);
        change.insert(QStringLiteral("mod"), mod >= 0 && mod < mods.size()
                                                 ? QJsonValue(mods.at(mod).source)
                                                 : QJsonValue());
        changes.append(change);
    }
    return changes;
}

QJsonObject obstaclesJson(const Mods::Plan& plan, const QList<Mods::SourcedMod>& mods,
                          const QList<Mods::LeftOut>& left) {
    QJsonArray conflicts;
    for (const Mods::EntryOutcome& outcome : plan.outcomes) {
        if (outcome.status != Mods::EntryStatus::Conflict) {
            continue;
        }
        QJsonObject conflict = entryOfMod(mods.at(outcome.mod), outcome.entry);
        conflict.insert(QStringLiteral("holds"), outcome.fileValue);
        // A negative leftBy means that no earlier mod left the value the file holds, so it must be
        // tested before it is used as an index.
        conflict.insert(QStringLiteral("leftBy"), outcome.leftBy >= 0
                                                      ? QJsonValue(mods.at(outcome.leftBy).source)
                                                      : QJsonValue());
        conflicts.append(conflict);
    }
    QJsonArray clashes;
    for (const Mods::Clash& clash : Mods::distinctClashes(plan.clashes)) {
        clashes.append(QJsonObject{
            {QStringLiteral("mods"),
             QJsonArray{mods.at(clash.firstMod).source, mods.at(clash.secondMod).source}},
            {QStringLiteral("key"), clash.field}});
    }
    QJsonArray leftOut;
    for (const Mods::LeftOut& each : left) {
        leftOut.append(entryOfMod(mods.at(each.mod), each.entry));
    }
    return {{QStringLiteral("conflicts"), conflicts},
            {QStringLiteral("clashes"), clashes},
            {QStringLiteral("leftOut"), leftOut}};
}
