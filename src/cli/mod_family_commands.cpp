/*
 * Makes a mod from two states of a game file, describes a mod, and tells what an import would do.
 * Making runs in one line: a ModPair comes from two files or from ModMakeSources, modOfPair turns
 * it into entries, writeOutput writes them, and the fields left out are reported last. Describing
 * and checking both read their mods through readModFiles and answer as JSON or as text, the text
 * built up whole and printed in one go.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/file_io.h"
#include "cli/json_output.h"
#include "cli/misplaced_file.h"
#include "cli/mod_input.h"
#include "cli/mod_make_sources.h"
#include "cli/plan_json.h"
#include "cli/terminal_text.h"
#include "fields/change_list.h"
#include "gamefile/file_pos.h"
#include "gamefile/output_file.h"
#include "mods/mod_file.h"
#include "mods/mod_maker.h"
#include "mods/mod_plan.h"
#include "mods/mod_values.h"
#include "patchfiles/patch_pipeline.h"

#include <QCoreApplication>

#include <limits>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ModFamilyCommands", text);
}

// The quotes let an empty value show as "" and trailing spaces be seen. They also set a value that
// reads any apart from the bare word any, which entryLine uses when no old value is expected.
QString quotedForTerminal(const QString& value) {
    return QLatin1Char('"') + terminalSafe(value) + QLatin1Char('"');
}

// How mod info names an entry: the field and its label; raw bytes by their offset and length,
// and the field they lie in, if any.
QString entryName(const Mods::ModEntry& entry) {
    // An entry that is not raw must have its field set, as field is used here without a test; a
    // raw entry may have none and is tested for it below.
    if (entry.kind != Mods::EntryKind::Raw) {
        return QStringLiteral("%1 (%2)").arg(entry.key, entry.field->label);
    }
    // Four new bytes give "4 bytes"; inside a field the name then ends in "(4 bytes of " and the
    // field's key, outside one in "(4 bytes)".
    const QString bytes =
        entry.newBytes.size() == 1 ? tr("1 byte") : tr("%1 bytes").arg(entry.newBytes.size());
    return entry.field ? tr("%1 (%2 of %3)").arg(entry.key, bytes, Mods::modKey(*entry.field))
                       : QStringLiteral("%1 (%2)").arg(entry.key, bytes);
}

// One line of mod info: the entry's name, then old -> new.
QString entryLine(const Mods::ModEntry& entry) {
    const std::optional<QString> old = Mods::expectedValue(entry);
    const QString from = old ? quotedForTerminal(*old) : tr("any");
    return QStringLiteral("  %1: %2 -> %3\n")
        .arg(entryName(entry), from, quotedForTerminal(Mods::broughtValue(entry)));
}

// What mod make says of the fields it left out: the summary, then each field by its key and label.
QStringList leftOutLines(const QList<const CatalogueField*>& leftOut) {
    // No lines at all for an empty list, so a mod with nothing left out brings no summary of zero
    // fields.
    if (leftOut.isEmpty()) {
        return {};
    }
    QStringList names;
    for (const CatalogueField* field : leftOut) {
        names.append(QStringLiteral("%1 (%2)").arg(Mods::modKey(*field), field->label));
    }
    return {paddingSummary(leftOut.size(), PaddingNote::NamingOption),
            tr("Left out: %1").arg(names.join(QStringLiteral(", ")))};
}

}  // namespace

// The two game files given to mod make, compared.
CliResult<ModPair> pairOfFiles(const CommandLine& line, const QString& out) {
    const QStringList inputs = line.positional();
    // runModMake lets a single positional argument through, as --from-patch and --since-original
    // need, so the second file has to be asked for here, before at(1) is used.
    if (inputs.size() < 2) {
        return line.usageError(QCoreApplication::translate("CommandLine", "missing arguments"));
    }
    // Tested against both files before they are compared. The refusal is recast as a PatchError so
    // that failureOf words it along with the errors of compare().
    if (auto refusal = outputRefusal(out, inputs)) {
        return failureOf({PatchError::Kind::OutputRefused, refusal->path, refusal->reason});
    }
    const Outcome<PatchFiles::Pair> pair = PatchFiles::compare(inputs.at(0), inputs.at(1));
    if (!pair.ok()) {
        // Two equal files leave nothing for a mod to hold, so this case gets a message about mods;
        // the other errors of compare() go through failureOf as they are.
        if (pair.error().kind == PatchError::Kind::Identical) {
            return inputError(tr("%1 and %2 are the same: there is nothing to put in a mod.")
                                  .arg(shownPath(inputs.at(0)), shownPath(inputs.at(1))));
        }
        return failureOf(pair.error());
    }
    // The last member, patched, is not given here; patchedPair sets it to true, and runModMake
    // picks its rule for padded texts by it.
    return ModPair{pair.value().unchanged, pair.value().changed,
                   tr("%1 and %2").arg(shownPath(inputs.at(0)), shownPath(inputs.at(1))), inputs};
}

CliResult<> runModMake(const QStringList& arguments) {
    CommandLine line(
        QStringLiteral("mod make"),
        tr("Makes a mod of exactly what differs between two copies of the game file: a changed "
           "field as its field, with the value it replaces and the value it brings; every other "
           "changed byte as raw bytes at their offset. The mod applies to any copy whose fields "
           "still hold the original's values, and stacks with mods that change other fields. "
           "A text field that holds the same text in both copies and differs only in what lies "
           "after it (zero bytes, the screens' spaces, bytes after a zero byte) is left out, "
           "and named. With --from-patch or --since-original, one game file is given instead "
           "of two; with --from-patch, a changed text that the patch pads with zero bytes is "
           "named as its text."));
    line.addArgument(QStringLiteral("ORIGINAL"), tr("The unchanged game file (16 MB edition)."));
    line.addArgument(QStringLiteral("CHANGED"), tr("The changed game file (16 MB edition)."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    tr("Write the mod to FILE instead of standard output (\"-\")."),
                                    QStringLiteral("FILE"));
    line.parser().addOption(output);
    const QCommandLineOption padding(QStringLiteral("padding"),
                                     tr("Keep the fields that differ only in their padding, as "
                                        "raw bytes."));
    line.parser().addOption(padding);
    const ModInfoOptions info(line);
    const ModMakeSources sources(line);
    line.addQuietOption();
    // One or two, since the right number depends on the options: ModMakeSources::pair insists on
    // one, pairOfFiles on two.
    if (auto done = line.parse(arguments, 1, 2)) {
        return *done;
    }
    const QString out =
        line.parser().isSet(output) ? line.parser().value(output) : QStringLiteral("-");
    CliResult<ModPair> pair = sources.isSet() ? sources.pair(out) : pairOfFiles(line, out);
    if (!pair.ok()) {
        return pair.error();
    }
    // Two separate choices. Padding::Leave drops the fields that differ in padding alone and
    // returns them in leftOut, while Include keeps them as raw bytes. AsText is for a pair made by
    // a patch, whose changed texts may be padded with zero bytes and are still to be named as
    // texts; two given files, or a kept original and its game file, go by Exact.
    const Result<Mods::PairMod, Mods::ModError> made =
        Mods::modOfPair(pair.value().unchanged, pair.value().changed, info.info(),
                        line.parser().isSet(padding) ? Padding::Include : Padding::Leave,
                        pair.value().patched ? Mods::OtherPadding::AsText
                                             : Mods::OtherPadding::Exact);
    if (!made.ok()) {
        return inputError(tr("no mod was made of %1: %2")
                              .arg(pair.value().named, made.error().lines().join(u'\n')));
    }
    const Mods::Mod& mod = made.value().mod;
    // The inputs of the pair rather than the positional arguments: with --from-patch they include
    // the patch, and with --since-original the kept copy, whose path was not yet known at the
    // first output check.
    if (auto written = writeOutput(out, Mods::writeMod(mod), pair.value().inputs); !written.ok()) {
        return written.error();
    }
    const QStringList told = leftOutLines(made.value().leftOut);
    // A mod written to standard output leaves it to the mod alone.
    if (out == QStringLiteral("-")) {
        for (const QString& note : told) {
            printWarning(note);
        }
        return {};
    }
    printOut(tr("Wrote %1: a mod of %2.\n").arg(shownPath(out), changeCount(mod.entries.size())));
    printOut(terminalLines(told));
    return {};
}

CliResult<> runModInfo(const QStringList& arguments) {
    CommandLine line(QStringLiteral("mod info"),
                     tr("Describes a mod: its name, author, description and version, and what it "
                        "changes, one entry a line: the field and its label (or, for raw bytes, "
                        "their offset and length), then the value it expects -> the value it "
                        "brings. A mod that cannot be used is told as import tells it."));
    line.addArgument(QStringLiteral("MOD"), tr("The mod; - reads it from standard input."));
    const JsonOption json(line);
    if (auto done = line.parse(arguments, 1, 1)) {
        return *done;
    }
    const QString modPath = line.positional().at(0);
    // A list of one path goes in, so a successful result holds one mod and constFirst() below has
    // something to return.
    const CliResult<QList<Mods::SourcedMod>> mods = readModFiles({modPath});
    if (!mods.ok()) {
        return mods.error();
    }
    const Mods::Mod& mod = mods.value().constFirst().mod;
    // JSON carries the texts as the mod has them, empty ones included; terminalSafe and the
    // "(none)" for an empty text belong to the text output further down.
    if (json.isSet()) {
        QJsonArray changes;
        for (const Mods::ModEntry& entry : mod.entries) {
            changes.append(entryJson(entry));
        }
        printJson(QJsonObject{{QStringLiteral("mod"), modPath},
                              {QStringLiteral("version"), mod.version},
                              {QStringLiteral("name"), mod.info.name},
                              {QStringLiteral("author"), mod.info.author},
                              {QStringLiteral("description"), mod.info.description},
                              {QStringLiteral("changes"), changes}});
        return {};
    }
    const auto shown = [](const QString& text) {
        return text.isEmpty() ? tr("(none)") : terminalSafe(text);
    };
    // One arg() for all, so that a "%2" in a name stays as it is.
    QString text = tr("Mod: %1\nName: %2\nAuthor: %3\nDescription: %4\nVersion: %5\n")
                       .arg(shownPath(modPath), shown(mod.info.name), shown(mod.info.author),
                            shown(mod.info.description), QString::number(mod.version));
    text += tr("Changes: %1\n").arg(mod.entries.size());
    for (const Mods::ModEntry& entry : mod.entries) {
        text += entryLine(entry);
    }
    printOut(text);
    return {};
}

CliResult<> runModCheck(const QStringList& arguments) {
    CommandLine line(QStringLiteral("mod check"),
                     tr("Tells what import would do with the mods, in the order given, and "
                        "writes nothing: the change list with the mod each change comes from "
                        "(with a conflict or a clash, every change import --skip-conflicts "
                        "would make), every conflict with the file and clash between two mods, "
                        "and every entry the file holds already. Exit status 0 when the mods "
                        "apply cleanly, 1 on a conflict or a clash."));
    line.addArgument(QStringLiteral("GAME"), tr("The game program file (16 MB edition)."));
    line.addArgument(QStringLiteral("MOD"), tr("A mod; - reads one from standard input."),
                     QStringLiteral("MOD..."));
    const JsonOption json(line);
    if (auto done = line.parse(arguments, 2, std::numeric_limits<int>::max())) {
        return *done;
    }
    const QString gamePath = line.positional().at(0);
    const QStringList modPaths = line.positional().mid(1);
    if (auto twice = standardInputTwice(line, modPaths)) {
        return *twice;
    }
    // line.command() puts this command's own name into the message, so the order shown is that of
    // mod check and not of import.
    if (auto swapped = gameAndModsSwapped(line.command(), gamePath, modPaths)) {
        return *swapped;
    }
    const CliResult<QList<Mods::SourcedMod>> mods = readModFiles(modPaths);
    if (!mods.ok()) {
        return mods.error();
    }
    const CliResult<QByteArray> game = readGameFile(gamePath);
    if (!game.ok()) {
        return game.error();
    }
    // Every change the mods would make is listed, past any conflict, beside what is in the way.
    const Mods::PlanPastConflicts planned = Mods::planPastConflicts(game.value(), mods.value());
    // Uses told, where import --skip-conflicts writes from kept: the conflicts have to stay in the
    // plan for refused() to be true and for the lines and the exit status to speak of them.
    const Mods::Plan& plan = planned.told;
    // A refusal is told by the check's own output, on standard output.
    CliResult<> verdict =
        plan.refused() ? CliResult<>(CliFailure{kInputError, QString()}) : CliResult<>();
    if (json.isSet()) {
        QJsonObject object{
            {QStringLiteral("file"), gamePath},
            {QStringLiteral("applies"), !plan.refused()},
            {QStringLiteral("changes"), planChangesJson(plan, mods.value())},
            {QStringLiteral("alreadyThere"), plan.count(Mods::EntryStatus::AlreadyThere)}};
        const QJsonObject obstacles = obstaclesJson(plan, mods.value(), planned.left);
        // The obstacles are merged into the top level of the object, beside file and changes.
        // insert() replaces a member of the same name, so the keys obstaclesJson uses must stay
        // different from the ones above.
        for (auto item = obstacles.begin(); item != obstacles.end(); ++item) {
            object.insert(item.key(), item.value());
        }
        printJson(object);
        return verdict;
    }
    QString text = terminalLines(Mods::planLines(plan, mods.value()) +
                                 Mods::alreadyThereLines(plan, mods.value()));
    // Refusal is tested first, since a refused plan can list changes too: with one clash beside
    // three good entries, the last branch would promise a write of three changes that import
    // refuses. Without a refusal, an empty change list means the file holds it all already.
    if (plan.refused()) {
        text += tr("Import would write nothing to %1; with --skip-conflicts it would write all "
                   "but what is in the way, with --force it would write anyway, the later mod "
                   "winning.\n")
                    .arg(shownPath(gamePath));
    } else if (plan.changes.isEmpty()) {
        text += tr("Import would change nothing: %1 already holds all of this.\n")
                    .arg(shownPath(gamePath));
    } else {
        text += tr("Import would write %1 to %2.\n")
                    .arg(changeCount(plan.changes.size()), shownPath(gamePath));
    }
    printOut(text);
    return verdict;
}
