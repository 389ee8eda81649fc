/*
 * Turns a plan and its mods into translated lines for people to read. planLines gives the full
 * account: the changes, then the conflicts and clashes from conflictLines, then warnings and
 * messages, and last the counts. Entries the file already satisfies are only counted there;
 * alreadyThereLines names them. A plan points to mods and entries by index, so each call needs the
 * mods list in the order those indexes refer to.
 */
#include "mods/mod_plan.h"

#include "mods/mod_values.h"

#include <QCoreApplication>

namespace Mods {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ModPlan", text);
}

// "english.Text5 (Premier league)", or for bytes "the bytes at offset 0x10".
QString entryName(const ModEntry& entry) {
    // A field entry must have its field set, as its label is read here; for a raw entry the field
    // may be null.
    if (entry.kind != EntryKind::Raw) {
        return QStringLiteral("%1 (%2)").arg(entry.key, entry.field->label);
    }
    return entry.field ? tr("the bytes at offset %1 of %2").arg(entry.key, modKey(*entry.field))
                       : tr("the bytes at offset %1").arg(entry.key);
}

// A clash names the later mod's entry by its key: a field, or a raw entry's offset.
QString clashName(const QString& key) {
    // No field key starts with "0x", so the prefix is enough to tell a raw offset: "0x10" becomes
    // "the bytes at offset 0x10", while "wageLimit" stays as it is.
    return key.startsWith(QLatin1String("0x")) ? tr("the bytes at offset %1").arg(key) : key;
}

}  // namespace

QStringList planLines(const Plan& plan, const QList<SourcedMod>& mods) {
    QStringList lines;
    for (qsizetype index = 0; index < plan.changes.size(); ++index) {
        // A change without a recorded source gets -1 and is printed without the "[from ...]" part.
        const qsizetype source = plan.changeSources.value(index, -1);
        const QString text = plan.changes.at(index).text;
        lines.append(source < 0 || source >= mods.size()
                         ? text
                         : tr("%1 [from %2]").arg(text, mods.at(source).source));
    }
    lines += conflictLines(plan, mods);
    lines += plan.warnings;
    lines += plan.messages;
    lines.append(tr("Entries: %1 change the file, %2 already there, %3 in conflict.")
                     .arg(plan.count(EntryStatus::Changes))
                     .arg(plan.count(EntryStatus::AlreadyThere))
                     .arg(plan.count(EntryStatus::Conflict)));
    return lines;
}

QStringList conflictLines(const Plan& plan, const QList<SourcedMod>& mods) {
    QStringList lines;
    for (const EntryOutcome& outcome : plan.outcomes) {
        if (outcome.status != EntryStatus::Conflict) {
            continue;
        }
        const SourcedMod& mod = mods.at(outcome.mod);
        const ModEntry& entry = mod.mod.entries.at(outcome.entry);
        const QString name = entryName(entry);
        // An entry that names no expected value shows as empty quotes.
        const QString expected = expectedValue(entry).value_or(QString());
        const QString brought = broughtValue(entry);
        // A negative leftBy means the file itself held the value; otherwise it is the index of the
        // mod that left it so. The values go in through one arg call, because chained calls would
        // fill a "%2" that a mod's own text contains.
        const QString line =
            outcome.leftBy < 0
                ? tr("Conflict: %1: the mod \"%2\" expects \"%3\" and brings \"%4\"; the "
                     "file holds \"%5\".")
                      .arg(name, mod.source, expected, brought, outcome.fileValue)
                : tr("Conflict: %1: the mod \"%2\" expects \"%3\" and brings \"%4\"; the "
                     "file as \"%5\" leaves it holds \"%6\".")
                      .arg(name, mod.source, expected, brought, mods.at(outcome.leftBy).source,
                           outcome.fileValue);
        // Forcing does not hide a conflict: it stays listed, with the outcome added.
        lines.append(plan.forced ? line + tr(" Written anyway.") : line);
    }
    for (const Clash& clash : distinctClashes(plan.clashes)) {
        const QString first = mods.at(clash.firstMod).source;
        const QString second = mods.at(clash.secondMod).source;
        const QString line =
            tr("Clash: the mods \"%1\" and \"%2\" both set %3, to different values.")
                .arg(first, second, clashName(clash.field));
        lines.append(plan.forced ? line + tr(" The later, \"%1\", wins.").arg(second) : line);
    }
    return lines;
}

// The counts line is there even for an empty plan, so this text is never empty.
QString planText(const Plan& plan, const QList<SourcedMod>& mods) {
    return planLines(plan, mods).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList alreadyThereLines(const Plan& plan, const QList<SourcedMod>& mods) {
    QStringList lines;
    for (const EntryOutcome& outcome : plan.outcomes) {
        if (outcome.status == EntryStatus::AlreadyThere) {
            const SourcedMod& mod = mods.at(outcome.mod);
            lines.append(tr("Already there: %1 [from %2]")
                             .arg(entryName(mod.mod.entries.at(outcome.entry)), mod.source));
        }
    }
    return lines;
}

// Each line brings its own line break, so with nothing to list the text is empty rather than a
// lone break.
QString alreadyThereText(const Plan& plan, const QList<SourcedMod>& mods) {
    QString text;
    for (const QString& line : alreadyThereLines(plan, mods)) {
        text += line + QLatin1Char('\n');
    }
    return text;
}

}  // namespace Mods
